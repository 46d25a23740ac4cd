// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace velquist::settings {

// Booleans of the settings file and of run-time flags are 16-bit: -1 true, 0 false.
inline constexpr std::int16_t vb_true = -1;
inline constexpr std::int16_t vb_false = 0;

// The settings' display flags and altimeter units, which drawing and refresh read.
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

    bool operator==(const DisplayOptions&) const = default;
};

} // namespace velquist::settings
