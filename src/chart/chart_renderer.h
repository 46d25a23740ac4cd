// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/chart_view.h"
#include "geo/magnetic_variation.h"
#include "platform/canvas.h"
#include "settings/display_options.h"

#include <cstdint>

namespace velquist::chart {

// Below this step only the airport's name is drawn.
inline constexpr std::int16_t airport_layers_zoom_rate = 36;

inline constexpr platform::Rgb runway_green{0, 192, 0};
inline constexpr platform::Rgb taxiway_grey{192, 192, 192};
inline constexpr platform::Rgb parking_brown{128, 64, 64};
inline constexpr platform::Rgb ils_yellow{255, 255, 0};

// The radius of a gate or parking disc on a surface `width_px` wide.
std::int32_t parking_radius(std::int32_t width_px);

// To_Screen_Point for the window and the saved image, To_Page_Point for the printed page.
using PointTransform = PixelPoint (*)(const ChartView& view, double lat, double lon);

// Where a chart is drawn: the canvas, the transform onto it, and the width that sizes the
// parking discs (the view's width on screen, the page's width in print).
struct ChartSurface {
    platform::Canvas& canvas;
    PointTransform to_point;
    std::int32_t disc_width_px;
};

// Paints the airport for the view's box: taxiways with their names, gates and parkings,
// runways with their labels, ILS feathers and the airport's name, each as its flag allows.
// It never clears; callers clear first. Lists are read only up to their counts and their
// elements, and a path whose end lies outside its list is skipped, so a damaged record draws
// what it can. The canvas is left at line width 1 in green.
void Draw_Chart(const ChartSurface& surface, const ChartView& view,
                const airportdb::AirportRecord& airport, const settings::DisplayOptions& options,
                const geo::MagVarGrid& grid);

} // namespace velquist::chart
