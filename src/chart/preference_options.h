// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/display_options.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace velquist::chart {

// One check box of the preferences window and the display flag it stands for. The airspace box
// stands for nothing: it is shown disabled and half-checked.
struct PreferenceOption {
    std::string_view caption;
    std::string_view control_name;
    std::int16_t settings::DisplayOptions::*flag;
};

// In reading order: two columns, five rows, left box first.
inline constexpr std::array<PreferenceOption, 10> preference_options = {{
    {"Display Taxiways IDs", "show_taxiway_ids", &settings::DisplayOptions::show_taxiway_ids},
    {"Display ILS", "show_ils", &settings::DisplayOptions::show_ils},
    {"Display Taxiways", "show_taxiways", &settings::DisplayOptions::show_taxiways},
    {"Display Airspace", "show_airspace", nullptr},
    {"Display Gates\\Parkings", "show_gates", &settings::DisplayOptions::show_gates},
    {"Follow Aircraft", "follow_aircraft", &settings::DisplayOptions::follow_aircraft},
    {"Display ILS Frequency", "show_ils_freq", &settings::DisplayOptions::show_ils_freq},
    {"Display Runways IDs", "show_runway_ids", &settings::DisplayOptions::show_runway_ids},
    {"Display Runways Headings", "show_runway_headings",
     &settings::DisplayOptions::show_runway_headings},
    {"Display Airport's Name", "show_airport_name", &settings::DisplayOptions::show_airport_name},
}};

} // namespace velquist::chart
