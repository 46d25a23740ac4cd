// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace velquist::chart {

// One bar of the Clear chart's scale: a round length (1, 2 or 5 times a power of ten) and the
// pixels it takes.
struct ScaleBarLength {
    int length_px = 0;
    std::string text; // "2000 ft", "500 m", "2 km"
};

// The round length in feet, and the one in metres, nearest to `target_px` pixels at
// `feet_per_px` feet to the pixel; nothing (0 pixels, no text) when the scale is not a finite
// positive number.
ScaleBarLength scale_bar_feet(double feet_per_px, int target_px);
ScaleBarLength scale_bar_metres(double feet_per_px, int target_px);

} // namespace velquist::chart
