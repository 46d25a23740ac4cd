// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace velquist::platform {

// A run of pixels of one row, from x_begin up to but not including x_end.
struct PixelSpan {
    std::int32_t y = 0;
    std::int32_t x_begin = 0;
    std::int32_t x_end = 0;

    bool operator==(const PixelSpan&) const = default;
};

// Beyond this many pixels from the surface's origin the raster engine's fixed-point arithmetic
// would overflow, and it clips instead.
inline constexpr std::int32_t wide_line_coordinate_limit = 16384;

// The pixels Qt's raster engine fills for an aliased solid line `width_px` >= 2 wide with round
// caps from (x1, y1) to (x2, y2) on a surface of the given size, worked out the way it works them
// out, without its general stroker: the same outline (the two sides offset by half the width, each
// cap two cubic quarter circles), flattened with the same subdivision, rounded to 26.6 fixed point
// and scan-converted at pixel centres in 16.16 fixed point with its rounding. The spans replace
// `spans`, row by row from the top. False, with `spans` left empty, where this does not apply:
// narrower lines (Qt draws those cosmetically), a line of no length, or a coordinate or size
// beyond wide_line_coordinate_limit.
bool wide_line_spans(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::int32_t width_px, std::int32_t surface_width, std::int32_t surface_height,
                     std::vector<PixelSpan>& spans);

} // namespace velquist::platform
