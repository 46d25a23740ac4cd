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

// The printed page: a 1-pixel border round the printable area, the chart of the view's box
// mapped onto the page in the chosen style (Classic: To_Page_Point, discs sized by the page's
// width), then "Velquist v3.0",
// the airport's title and its seven frequencies, a line each from the top-left corner down. The
// aircraft is not printed.
void Print_Chart_Page(platform::Canvas& page, const ChartView& view, std::int32_t printable_width,
                      std::int32_t printable_height, const airportdb::AirportRecord& airport,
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
