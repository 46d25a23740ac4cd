// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace velquist::geo {

// The world-wide magnetic variation table: 360 longitude columns (0 to 359 degrees east) of 181
// latitudes (-90 to 90), the value for latitude a and column o at (a + 90) + o * 181. A value
// counts 1/65536 of a circle.
struct MagVarGrid {
    std::array<std::int16_t, 65160> values{};
};

// The variation in whole degrees (truncated toward zero) at the nearest whole-degree grid point;
// true heading - variation = magnetic heading. A west longitude o uses column o + 360; latitudes
// beyond +-90 and longitudes beyond -360..359 (after rounding) take the grid's nearest edge.
std::int16_t magnetic_variation(const MagVarGrid& grid, double lat, double lon);

// The magnetic heading, whole degrees folded into 0..360, of a true course: the course rounded
// (halves to even) minus the variation at (lat, lon). A course beyond 16 bits counts as 0.
std::int16_t magnetic_heading(double course, double lat, double lon, const MagVarGrid& grid);

// A magnetic whole-degree heading made true at (lat, lon): the heading plus the variation there.
std::int16_t true_heading(std::int16_t heading, double lat, double lon, const MagVarGrid& grid);

} // namespace velquist::geo
