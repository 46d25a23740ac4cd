// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace velquist::chart {

// The simulator's raw values as the live refresh reads them, in the units the window shows.
// Whole degrees are rounded half to even.

// 0x0564: 10001750 is 90 degrees north.
double latitude_from_raw(std::int32_t raw);
// 0x056C: a full turn is 2^32, so -2^31 is 180 west.
double longitude_from_raw(std::int32_t raw);
// 0x0580, true heading: whole degrees from -180 to 180.
std::int16_t heading_from_raw(std::int32_t raw);
// 0x04DA, where the wind blows from, magnetic: a full turn is 65536; whole degrees 0..360.
std::int16_t wind_direction_from_raw(std::uint16_t raw);

// The settings' altimeter units: 0 is millibars and every other value inches of mercury, as the
// preferences window shows them.
inline constexpr std::uint8_t altimeter_millibars = 0;
inline constexpr std::uint8_t altimeter_inches = 1;

// 0x0EC6 is sixteenths of a millibar: whole millibars, or inches of mercury to two places.
double altimeter_from_raw(std::uint16_t raw, std::uint8_t altimeter_units);

// The shortest decimal that reads back as `value`, never with an exponent: 1013, 29.92, 30.
std::string shortest_decimal(double value);

// "Altimeter: 29.92"
std::string altimeter_label(double altimeter);

} // namespace velquist::chart
