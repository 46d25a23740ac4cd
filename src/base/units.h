// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace velquist::base {

inline constexpr double metres_per_foot = 0.3048;
// The nautical mile of the decoder's metre arithmetic: one minute of arc.
inline constexpr double metres_per_nautical_mile = 1852;
// The chart's nautical mile in feet: the round figure pilots use, not 1852 / 0.3048, kept
// because every stored taxiway label position and chart pixel was computed with it.
inline constexpr double feet_per_nautical_mile = 6080;
inline constexpr double minutes_per_radian_pi = 10800; // minutes of arc in pi radians

// The simulator counts latitude in units of which 10001750 make 90 degrees, and every other angle
// in 2^32 units to the circle.
inline constexpr double latitude_units_per_90_degrees = 10001750;
inline constexpr double angle_units_per_circle = 4294967296.0;

constexpr double latitude_degrees(std::int32_t raw) {
    return raw * 90.0 / latitude_units_per_90_degrees;
}

constexpr double angle_degrees(std::int32_t raw) {
    return raw * 360.0 / angle_units_per_circle;
}

} // namespace velquist::base
