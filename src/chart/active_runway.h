// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velquist::chart {

// Above this speed the wind picks the end of the runway; at or below it the runway is used as
// its designator names it.
inline constexpr std::uint16_t calm_wind_knots = 5;

// The designator of the airport's active runway: its longest (the first of equal ones), landed
// on into the wind. `wind_from_deg` is where the wind blows from, magnetic, whole degrees; the
// designator end heads mag_heading and the other end the opposite way, and the end heading
// within 90 degrees of the wind wins, the designator end at exactly 90. Empty without runways.
std::string active_runway(const airportdb::AirportRecord& airport, std::uint16_t wind_speed_kt,
                          std::int16_t wind_from_deg);

// "Active Runway: 34"
std::string active_runway_label(std::string_view designator);

} // namespace velquist::chart
