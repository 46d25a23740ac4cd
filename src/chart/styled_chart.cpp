// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/styled_chart.h"

#include "chart/chart_renderer.h"
#include "chart/clear_renderer.h"

namespace velquist::chart {

// Sends one chart to the renderer of the chosen style, picking the sizes of the screen or the page
// from the same view. Classic gets a point-mapping function and a width, while any other style
// goes to the Clear renderer with a width and a height.
void Draw_Styled_Chart(platform::Canvas& canvas, settings::ChartStyle style, ChartSheet sheet,
                       const ChartView& view, const airportdb::AirportRecord& airport,
                       const settings::DisplayOptions& options, const geo::MagVarGrid& grid) {
    const bool page = sheet == ChartSheet::Page;
    if (style == settings::ChartStyle::Classic) {
        // The mapping and the width must be chosen for the same sheet, or points and width would
        // be in different pixel sizes.
        Draw_Chart({canvas, page ? To_Page_Point : To_Screen_Point,
                    page ? view.page_width_px : view.view_width_px},
                   view, airport, options, grid);
        return;
    }
    Draw_Clear_Chart(canvas, view, page ? view.page_width_px : view.view_width_px,
                     page ? view.page_height_px : view.view_height_px, airport, options, grid,
                     nullptr);
}

} // namespace velquist::chart
