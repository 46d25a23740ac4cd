// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/live_values.h"

#include "base/rounding.h"
#include "base/units.h"

#include <array>
#include <charconv>

namespace velquist::chart {

namespace {

// Converts raw simulator integers into degrees and pressures, and turns a pressure into label
// text. The functions keep no state, so the caller passes the altimeter units with each reading.
constexpr double wind_raw_per_turn = 65536.0;
constexpr double sixteenths_per_millibar = 16.0;
constexpr double millibars_per_inch = 33.86;

// Both results are within one turn, so they always fit.
std::int16_t whole_degrees(double degrees) {
    return static_cast<std::int16_t>(base::round_half_even(degrees));
}

} // namespace

double latitude_from_raw(std::int32_t raw) {
    return base::latitude_degrees(raw);
}

double longitude_from_raw(std::int32_t raw) {
    return base::angle_degrees(raw);
}

std::int16_t heading_from_raw(std::int32_t raw) {
    return whole_degrees(base::angle_degrees(raw));
}

std::int16_t wind_direction_from_raw(std::uint16_t raw) {
    // The double factor keeps the product out of integer arithmetic. 16384 gives 90, while 65535
    // gives 359.99 and rounds to 360, so north can appear as 0 or 360.
    return whole_degrees(raw * 360.0 / wind_raw_per_turn);
}

double altimeter_from_raw(std::uint16_t raw, std::uint8_t altimeter_units) {
    const double millibars = raw / sixteenths_per_millibar;
    if (altimeter_units == altimeter_millibars) {
        // A raw 16212 is 1013.25 millibars: 1013 here, or 29.92 through the division by 33.86
        // below.
        return base::round_half_even(millibars, 0);
    }
    return base::round_half_even(millibars / millibars_per_inch, 2);
}

std::string shortest_decimal(double value) {
    // Fixed notation of the largest double is 309 digits.
    std::array<char, 330> text{};
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // to_chars writes no terminating null, so the string must end at the returned pointer.
    return std::string(text.data(), written.ptr);
}

std::string altimeter_label(double altimeter) {
    return "Altimeter: " + shortest_decimal(altimeter);
}

} // namespace velquist::chart
