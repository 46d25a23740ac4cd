// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/frequencies_message.h"

#include <string_view>
#include <utility>

namespace velquist::chart {

// Builds the text from a table of caption and value pairs, walked in display order. The pairs
// refer to the record's own strings, so nothing is copied until the text is appended.
std::string frequencies_message(const airportdb::AirportRecord& airport) {
    const std::pair<std::string_view, const std::string&> lines[] = {
        {"Airport: ", airport.name},
        {"ICAO_ID: ", airport.icao},
        {"Clearance Frequency: ", airport.freq_clearance},
        {"Tower Frequency: ", airport.freq_tower},
        {"Ground Frequency: ", airport.freq_ground},
        {"Departure Frequency: ", airport.freq_departure},
        {"Approach Frequency: ", airport.freq_approach},
        {"Center Frequency: ", airport.freq_center},
        {"ATIS Frequency: ", airport.freq_atis},
    };
    std::string text;
    for (const auto& [caption, value] : lines) {
        // The break goes before each line but the first, so the text has no trailing one. Captions
        // are never empty, so this works even when the airport's name is.
        if (!text.empty()) {
            text += "\r\n";
        }
        text += caption;
        text += value;
    }
    return text;
}

} // namespace velquist::chart
