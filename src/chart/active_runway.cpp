// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/active_runway.h"

#include <algorithm>

namespace velquist::chart {

namespace {

constexpr std::int32_t right_angle_deg = 90;

// Only the counted runways that were stored, so a damaged count reads nothing beyond them.
const airportdb::RunwayEntry* longest_runway(const airportdb::AirportRecord& airport) {
    const std::size_t usable = airport.runway_count <= 0
                                   ? 0
                                   : std::min(airport.runways.elements.size(),
                                              static_cast<std::size_t>(airport.runway_count));
    const airportdb::RunwayEntry* longest = nullptr;
    for (std::size_t i = 0; i < usable; ++i) {
        const airportdb::RunwayEntry& candidate = airport.runways.elements[i];
        if (longest == nullptr || candidate.length_raw > longest->length_raw) {
            longest = &candidate;
        }
    }
    return longest;
}

// 0..180 degrees between two directions, going the short way round; a wind from 0 is the wind
// from 360.
std::int32_t angle_between(std::int32_t a_deg, std::int32_t b_deg) {
    const std::int32_t turn = ((a_deg - b_deg) % 360 + 360) % 360;
    return std::min(turn, 360 - turn);
}

} // namespace

std::string active_runway(const airportdb::AirportRecord& airport, std::uint16_t wind_speed_kt,
                          std::int16_t wind_from_deg) {
    const airportdb::RunwayEntry* runway = longest_runway(airport);
    if (runway == nullptr) {
        return {};
    }
    if (wind_speed_kt <= calm_wind_knots) {
        return runway->designator;
    }
    return angle_between(wind_from_deg, runway->mag_heading) <= right_angle_deg
               ? runway->designator
               : runway->designator_recip;
}

std::string active_runway_label(std::string_view designator) {
    return "Active Runway: " + std::string(designator);
}

} // namespace velquist::chart
