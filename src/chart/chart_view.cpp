// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_view.h"

#include "base/rounding.h"

#include <cmath>
#include <limits>

namespace velquist::chart {

static constexpr double world_half_width = 179.9999;
static constexpr double world_half_height = 89.9999;

static std::int32_t saturating_pixel(double value) {
    if (const auto pixel = base::to_i32(value)) {
        return *pixel;
    }
    // NaN has no side; it goes to the far negative end, off every surface like any other.
    return value > 0 ? std::numeric_limits<std::int32_t>::max()
                     : std::numeric_limits<std::int32_t>::min();
}

static PixelPoint to_point(const ChartView& view, double lat, double lon, std::int32_t width,
                           std::int32_t height) {
    const double x = (lon - view.view_left) / (view.view_right - view.view_left) * width;
    const double y = (view.view_top - lat) / (view.view_top - view.view_bottom) * height;
    return {saturating_pixel(x), saturating_pixel(y)};
}

PixelPoint To_Screen_Point(const ChartView& view, double lat, double lon) {
    return to_point(view, lat, lon, view.view_width_px, view.view_height_px);
}

PixelPoint To_Page_Point(const ChartView& view, double lat, double lon) {
    return to_point(view, lat, lon, view.page_width_px, view.page_height_px);
}

bool strictly_inside(const ChartView& view, double lat, double lon) {
    return view.view_left < lon && lon < view.view_right && view.view_bottom < lat &&
           lat < view.view_top;
}

void whole_world_box(ChartView& view, double lat, double lon) {
    view.view_left = lon - world_half_width;
    view.view_right = lon + world_half_width;
    view.view_top = lat + world_half_height;
    view.view_bottom = lat - world_half_height;
    view.zoom_rate = first_zoom_rate;
}

void center_box(ChartView& view, double airpt_loc_x, double airpt_loc_y) {
    const double hw = std::abs(view.view_right - view.view_left) / 2;
    const double hh = std::abs(view.view_top - view.view_bottom) / 2;
    view.view_left = airpt_loc_x - hw;
    view.view_right = airpt_loc_x + hw;
    view.view_top = airpt_loc_y + hh;
    view.view_bottom = airpt_loc_y - hh;
}

bool Zoom_In(ChartView& view) {
    if (view.zoom_rate < first_zoom_rate || view.zoom_rate > last_zoom_rate - 1) {
        return false;
    }
    const double dx = std::abs(view.view_right - view.view_left) / 10;
    const double dy = std::abs(view.view_bottom - view.view_top) / 10;
    view.view_left += dx;
    view.view_right -= dx;
    view.view_top -= dy;
    view.view_bottom += dy;
    ++view.zoom_rate;
    return true;
}

bool Zoom_Out(ChartView& view) {
    if (view.zoom_rate < first_zoom_rate + 1 || view.zoom_rate > last_zoom_rate) {
        return false;
    }
    const double dx = std::abs(view.view_right - view.view_left) / 8;
    const double dy = std::abs(view.view_bottom - view.view_top) / 8;
    view.view_left -= dx;
    view.view_right += dx;
    view.view_top += dy;
    view.view_bottom -= dy;
    --view.zoom_rate;
    return true;
}

std::string zoom_label(std::int16_t zoom_rate) {
    return "ZoomRate: " + std::to_string(zoom_rate) + "x";
}

ViewScale view_scale(const ChartView& view) {
    return {view.view_left, view.view_top, view.view_right, view.view_bottom};
}

BoxPoint pointer_to_box(const ViewScale& scale, double x, double y, double client_width,
                        double client_height) {
    if (client_width <= 0 || client_height <= 0) {
        return {scale.left, scale.top};
    }
    return {scale.left + x / client_width * (scale.right - scale.left),
            scale.top + y / client_height * (scale.bottom - scale.top)};
}

} // namespace velquist::chart
