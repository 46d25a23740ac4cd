// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velquist::scan {

// The world-wide magnetic variation table: 360 longitude columns (0 to 359 degrees east) of 181
// latitudes (-90 to 90), the value for latitude a and column o at (a + 90) + o * 181. A value
// counts 1/65536 of a circle.
struct MagVarGrid {
    std::array<std::int16_t, 65160> values{};
};

// Offset of the word that gives the table's position in magdec.bgl.
inline constexpr std::int32_t magvar_table_pointer_pos = 110;

// Loads the table of magdec.bgl at `path`. False, with the grid unchanged, when the file cannot
// be read or names no table; values whose bytes lie beyond the file load as 0.
bool load_magvar_grid(MagVarGrid& grid, std::string_view path);

// The variation in whole degrees (truncated toward zero) at the nearest whole-degree grid point;
// true heading - variation = magnetic heading. A west longitude o uses column o + 360; latitudes
// beyond +-90 and longitudes beyond -360..359 (after rounding) take the grid's nearest edge.
std::int16_t magnetic_variation(const MagVarGrid& grid, double lat, double lon);

} // namespace velquist::scan
