// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/magnetic_variation.h"

#include <cstdint>
#include <string_view>

namespace velquist::scan {

// Offset of the word that gives the table's position in magdec.bgl.
inline constexpr std::int32_t magvar_table_pointer_pos = 110;

// Loads the table of magdec.bgl at `path`. False, with the grid unchanged, when the file cannot
// be read or names no table; values whose bytes lie beyond the file load as 0.
[[nodiscard]] bool load_magvar_grid(geo::MagVarGrid& grid, std::string_view path);

} // namespace velquist::scan
