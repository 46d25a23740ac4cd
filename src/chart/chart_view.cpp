// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_view.h"

#include "base/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velquist::chart {

// Maps between a latitude/longitude box and pixels, tests points and segments against the box, and
// moves or scales it in place. Mappings are linear fractions of the box's sides; those that take a
// longitude first bring it to the box's side of the 180th meridian. Zooming changes the edges and
// zoom_rate together, so whole_world_box has to set both before the first zoom for step and size
// to agree.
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

// The box's longitudes are not wrapped, so one across the 180th meridian from its centre is
// taken the short way round: a runway from 179.995 E to 179.997 W is 0.008 degrees long.
static double near_box_centre(const ChartView& view, double lon) {
    // The centre comes from the edges and may itself pass 180. For a box from 179 to 181 it is
    // 180, so a longitude of -179.5 differs by -359.5 and becomes 180.5.
    const double centre = (view.view_left + view.view_right) / 2;
    if (lon - centre > 180) {
        return lon - 360;
    }
    if (lon - centre < -180) {
        return lon + 360;
    }
    return lon;
}

static PixelPoint to_point(const ChartView& view, double lat, double lon, std::int32_t width,
                           std::int32_t height) {
    lon = near_box_centre(view, lon);
    const double x = (lon - view.view_left) / (view.view_right - view.view_left) * width;
    // Latitude grows upwards but pixels grow downwards, so y is measured from the top edge: in a
    // box from 48 down to 46, latitude 47.5 on a height of 600 gives 150.
    const double y = (view.view_top - lat) / (view.view_top - view.view_bottom) * height;
    return {saturating_pixel(x), saturating_pixel(y)};
}

PixelPoint To_Screen_Point(const ChartView& view, double lat, double lon) {
    return to_point(view, lat, lon, view.view_width_px, view.view_height_px);
}

PixelPoint To_Page_Point(const ChartView& view, double lat, double lon) {
    return to_point(view, lat, lon, view.page_width_px, view.page_height_px);
}

static bool strictly_inside_as_given(const ChartView& view, double lat, double lon) {
    return view.view_left < lon && lon < view.view_right && view.view_bottom < lat &&
           lat < view.view_top;
}

bool strictly_inside(const ChartView& view, double lat, double lon) {
    return strictly_inside_as_given(view, lat, near_box_centre(view, lon));
}

bool passes_inside(const ChartView& view, double lat1, double lon1, double lat2, double lon2) {
    lon1 = near_box_centre(view, lon1);
    lon2 = near_box_centre(view, lon2);
    if (strictly_inside_as_given(view, lat1, lon1) || strictly_inside_as_given(view, lat2, lon2)) {
        return true;
    }
    // Cut the segment to the closed box (Liang-Barsky); the middle of what is left lies strictly
    // inside exactly when the segment passes through the open box, and not when it only runs
    // along an edge or touches a corner.
    const double dlon = lon2 - lon1;
    const double dlat = lat2 - lat1;
    double t_in = 0;
    double t_out = 1;
    // Keeps the part where p * t <= q.
    auto keep = [&](double p, double q) {
        // The segment runs parallel to this edge, so it has no crossing to compute: it is kept or
        // dropped whole by the side it lies on.
        if (p == 0) {
            return q >= 0;
        }
        const double t = q / p;
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        // In a box from 0 to 10, a level segment from longitude -5 to 15 enters at 0.25 and leaves
        // at 0.75, so its middle is at longitude 5.
        if (p < 0) {
            t_in = std::max(t_in, t);
        } else {
            t_out = std::min(t_out, t);
        }
        return t_in <= t_out;
    };
    if (!keep(-dlon, lon1 - view.view_left) || !keep(dlon, view.view_right - lon1) ||
        !keep(-dlat, lat1 - view.view_bottom) || !keep(dlat, view.view_top - lat1)) {
        return false;
    }
    const double t_mid = (t_in + t_out) / 2;
    return strictly_inside_as_given(view, lat1 + t_mid * dlat, lon1 + t_mid * dlon);
}

void whole_world_box(ChartView& view, geo::LatLon centre) {
    view.view_left = centre.lon - world_half_width;
    view.view_right = centre.lon + world_half_width;
    view.view_top = centre.lat + world_half_height;
    view.view_bottom = centre.lat - world_half_height;
    view.zoom_rate = first_zoom_rate;
}

void center_box(ChartView& view, double airpt_loc_x, double airpt_loc_y) {
    // Both half-extents must be read before any edge is overwritten.
    const double hw = std::abs(view.view_right - view.view_left) / 2;
    const double hh = std::abs(view.view_top - view.view_bottom) / 2;
    view.view_left = airpt_loc_x - hw;
    view.view_right = airpt_loc_x + hw;
    view.view_top = airpt_loc_y + hh;
    view.view_bottom = airpt_loc_y - hh;
}

bool Zoom_In(ChartView& view) {
    // A view still at step 0 is refused too, so its empty box is never scaled.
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
    // An eighth undoes Zoom_In's tenth: a width of 10 loses 1 a side and becomes 8, and an eighth
    // of 8 is 1 again.
    const double dx = std::abs(view.view_right - view.view_left) / 8;
    const double dy = std::abs(view.view_bottom - view.view_top) / 8;
    view.view_left -= dx;
    view.view_right += dx;
    view.view_top += dy;
    view.view_bottom -= dy;
    --view.zoom_rate;
    return true;
}

bool zoom_about(ChartView& view, double lon, double lat, bool in) {
    const double centre_lon = (view.view_left + view.view_right) / 2;
    const double centre_lat = (view.view_top + view.view_bottom) / 2;
    // Taken before the zoom, which overwrites the edges.
    const double width = view.view_right - view.view_left;
    if (!(in ? Zoom_In(view) : Zoom_Out(view))) {
        return false;
    }
    // The factor is 0.8 going in and 1.25 going out. With the centre at 10, a width of 40 and the
    // point at 20, zooming in moves the centre to 12; the point stays three quarters of the way
    // across.
    const double factor = (view.view_right - view.view_left) / width;
    center_box(view, lon + (centre_lon - lon) * factor, lat + (centre_lat - lat) * factor);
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
    // An area without size has no fractions to take, so the top-left corner stands in and the
    // division is avoided.
    if (client_width <= 0 || client_height <= 0) {
        return {scale.left, scale.top};
    }
    return {scale.left + x / client_width * (scale.right - scale.left),
            scale.top + y / client_height * (scale.bottom - scale.top)};
}

} // namespace velquist::chart
