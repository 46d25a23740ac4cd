// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/magnetic_variation.h"

#include <cstdint>
#include <string_view>

namespace velquist::scan {

// Offset of the word that gives the table's position in magdec.bgl.
inline constexpr std::int32_t magvar_table_pointer_pos = 110;

struct MagvarLoad {
    bool loaded = false;
    // The file holds the whole table. A table that runs past the file's end still loads, the
    // values beyond it as 0, but every heading there is then true, not magnetic: the scan warns
    // of it as of a missing file.
    bool whole = false;

    explicit operator bool() const { return loaded; }
};

// Loads the table of magdec.bgl at `path`. Not loaded, with the grid unchanged, when the file
// cannot be read or names no table; values whose bytes lie beyond the file load as 0.
[[nodiscard]] MagvarLoad load_magvar_grid(geo::MagVarGrid& grid, std::string_view path);

} // namespace velquist::scan
