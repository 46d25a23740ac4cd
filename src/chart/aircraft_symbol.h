// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/aircraft_state.h"
#include "chart/chart_view.h"
#include "platform/canvas.h"

namespace velquist::chart {

inline constexpr platform::Rgb aircraft_green{0, 128, 0};

// The aircraft on the window's chart: a green disc at its position, a line 15 pixels long the
// way it heads (north up, east right) and "You are Here" beside it. Nothing while the link is
// down or the aircraft is on or outside the box's edges. The canvas is left as Draw_Chart
// leaves it, line width 1 in the chart's green.
void Draw_Aircraft(platform::Canvas& canvas, const ChartView& view, const AircraftState& aircraft,
                   bool link_up);

} // namespace velquist::chart
