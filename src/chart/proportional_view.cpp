// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/proportional_view.h"

#include "base/units.h"
#include "geo/angles.h"

#include <algorithm>
#include <cmath>

namespace velquist::chart {

namespace {

// A degree of latitude is 60 nautical miles.
constexpr double feet_per_degree = 60 * base::metres_per_nautical_mile / base::metres_per_foot;
// Near a pole the cosine goes to 0; this keeps the box finite there.
constexpr double min_cosine = 0.01;

} // namespace

// Keeps top and bottom as given and recomputes only left and right, about the box's own centre.
ChartView proportional_view(const ChartView& box, std::int32_t width_px, std::int32_t height_px) {
    ChartView view = box;
    view.view_width_px = width_px;
    view.view_height_px = height_px;
    view.page_width_px = width_px;
    view.page_height_px = height_px;
    // The sizes are already stored, so an empty surface returns the given box with those sizes,
    // and the division by the height is never reached.
    if (width_px <= 0 || height_px <= 0) {
        return view;
    }
    const double centre_lat = (box.view_top + box.view_bottom) / 2;
    const double centre_lon = (box.view_left + box.view_right) / 2;
    const double cosine = std::max(min_cosine, std::cos(centre_lat * geo::pi / 180));
    const double degrees_per_px = (box.view_top - box.view_bottom) / height_px;
    // With the centre at 60 degrees the cosine is 0.5. A box 0.1 degree tall on 500 pixels has
    // 0.0002 degrees per pixel, so 800 pixels give a half width of 400 * 0.0002 / 0.5 = 0.16
    // degrees.
    const double half_width = width_px / 2.0 * degrees_per_px / cosine;
    view.view_left = centre_lon - half_width;
    view.view_right = centre_lon + half_width;
    return view;
}

// Measures north to south only, which needs no cosine. A box 0.1 degree tall on 500 pixels gives
// about 73 feet.
double feet_per_pixel(const ChartView& proportional) {
    if (proportional.view_height_px <= 0) {
        return 0;
    }
    return (proportional.view_top - proportional.view_bottom) * feet_per_degree /
           proportional.view_height_px;
}

} // namespace velquist::chart
