// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/magnetic_variation.h"

#include "base/rounding.h"
#include "geo/angles.h"

#include <algorithm>
#include <cmath>

namespace velquist::geo {

namespace {

constexpr int latitudes = 181;
constexpr int columns = 360;
constexpr double degrees_per_unit = 360.0 / 65536.0;

// A rounded degree clamped to lo..hi; a NaN counts as 0.
int clamp_degree(double rounded, int lo, int hi) {
    if (std::isnan(rounded)) {
        return std::clamp(0, lo, hi);
    }
    return static_cast<int>(std::clamp(rounded, static_cast<double>(lo), static_cast<double>(hi)));
}

} // namespace

std::int16_t magnetic_variation(const MagVarGrid& grid, double lat, double lon) {
    const int a = clamp_degree(base::round_half_even(lat), -90, 90);
    // West longitudes count from the far end of the columns; a longitude beyond the range that rule
    // covers takes the nearest edge column.
    int o = clamp_degree(base::round_half_even(lon), -columns, columns - 1);
    if (o < 0) {
        o += columns;
    }
    const int value =
        grid.values[static_cast<std::size_t>(a + 90) + static_cast<std::size_t>(o) * latitudes];
    return static_cast<std::int16_t>(std::trunc(value * degrees_per_unit));
}

std::int16_t magnetic_heading(double course, double lat, double lon, const MagVarGrid& grid) {
    const std::int32_t whole = base::to_i16(course).value_or(0);
    return normalize_heading(whole - magnetic_variation(grid, lat, lon));
}

std::int16_t true_heading(std::int16_t heading, double lat, double lon, const MagVarGrid& grid) {
    return normalize_heading(heading + magnetic_variation(grid, lat, lon));
}

} // namespace velquist::geo
