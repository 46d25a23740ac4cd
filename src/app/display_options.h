// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/settings_record.h"

#include <cstdint>

namespace velquist::app {

// The run-time copy of the settings' display flags and altimeter units that drawing and refresh
// read; whoever changes one changes the settings record with it.
struct DisplayOptions {
    std::int16_t follow_aircraft = 0;
    std::int16_t show_ils = 0;
    std::int16_t show_ils_freq = 0;
    std::int16_t show_taxiways = 0;
    std::int16_t show_taxiway_ids = 0;
    std::int16_t show_gates = 0;
    std::int16_t show_airspace = 0;
    std::int16_t show_airport_name = 0;
    std::int16_t show_runway_ids = 0;
    std::int16_t show_runway_headings = 0;
    std::uint8_t altimeter_units = 0;

    static DisplayOptions from_settings(const SettingsRecord& s) {
        return {s.follow_aircraft,      s.show_ils,          s.show_ils_freq,
                s.show_taxiways,        s.show_taxiway_ids,  s.show_gates,
                s.show_airspace,        s.show_airport_name, s.show_runway_ids,
                s.show_runway_headings, s.altimeter_units};
    }

    bool operator==(const DisplayOptions&) const = default;
};

} // namespace velquist::app
