// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/chart_view.h"
#include "geo/magnetic_variation.h"
#include "platform/canvas.h"
#include "settings/display_options.h"
#include "settings/preferences.h"

#include <cstdint>

namespace velquist::chart {

// A screen pixel's line on a page of `dots_per_inch`: 1/96 inch, never thinner than 0.25 mm, so
// the printed chart reads as the window does.
int page_line_width(int screen_px, int dots_per_inch);

// The page is turned as the window is: landscape when the window is wider than tall.
bool landscape_page(const ChartView& view);

// The chart's part of the page keeps the window's aspect, so the airport is not stretched:
// page_width_px and page_height_px become the largest such box in the printable area, from its
// top-left corner.
void fit_chart_to_page(ChartView& view, std::int32_t printable_width,
                       std::int32_t printable_height);

// The printed page: a border round the printable area, the chart of the view's box mapped onto
// its part of the page in the chosen style (Classic: To_Page_Point, discs sized by its width) and
// clipped to it, then "Velquist v3.0", the airport's title and its seven frequencies, a line each
// from the top-left corner down. The Classic chart's lines are as wide as on screen
// (page_line_width); the Clear chart sizes its own from the ground, in the page's pixels. The
// aircraft is not printed.
void Print_Chart_Page(platform::Canvas& page, const ChartView& view, std::int32_t printable_width,
                      std::int32_t printable_height, int dots_per_inch,
                      const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, settings::ChartStyle style,
                      const geo::MagVarGrid& grid);

// The saved picture: the chart of the view's box on the view's pixel size in the chosen style,
// then the title line
// "Velquist v3.0 - " and the airport's title, and the seven frequency lines below it. The
// aircraft is not drawn.
void Draw_Chart_Image(platform::Canvas& image, const ChartView& view,
                      const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, settings::ChartStyle style,
                      const geo::MagVarGrid& grid);

} // namespace velquist::chart
