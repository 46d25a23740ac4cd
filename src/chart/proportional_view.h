// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_view.h"

#include <cstdint>

namespace velquist::chart {

// The Clear style's projection of the box onto a surface: the box's north-south extent fills
// the surface's height, as the zoom step says, and east-west distances are scaled by the cosine
// of the box's centre latitude, so that a degree of longitude takes its true share of a degree
// of latitude and a runway is drawn in its true direction. The result is again a plain box, only
// wider or narrower than the one given and sized to `width_px` x `height_px` in both its screen
// and page sizes, so that To_Screen_Point, strictly_inside and the pointer's scale all work on it
// unchanged.
ChartView proportional_view(const ChartView& box, std::int32_t width_px, std::int32_t height_px);

// Feet on the ground per pixel of a proportional view, the same in both directions.
double feet_per_pixel(const ChartView& proportional);

} // namespace velquist::chart
