// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/aircraft_symbol.h"

#include "base/rounding.h"
#include "chart/chart_renderer.h"
#include "geo/angles.h"

#include <cmath>

namespace velquist::chart {

namespace {

constexpr int disc_radius_px = 5;
constexpr double heading_line_px = 15.0;
constexpr char here_text[] = "You are Here";

// The offset is at most 15 pixels either way, so it always fits.
int rounded_px(double value) {
    return static_cast<int>(base::round_half_even(value));
}

} // namespace

void Draw_Aircraft(platform::Canvas& canvas, const ChartView& view, const AircraftState& aircraft,
                   bool link_up) {
    if (!link_up || !aircraft.located ||
        !strictly_inside(view, aircraft.latitude, aircraft.longitude)) {
        return;
    }
    const PixelPoint at = To_Screen_Point(view, aircraft.latitude, aircraft.longitude);
    // 0x0580 is already a true heading and the chart is drawn north-up in true bearings, so no
    // magnetic variation comes into it.
    const double heading_rad = geo::normalize_heading(aircraft.heading) * geo::pi / 180.0;
    const int dx = rounded_px(heading_line_px * std::sin(heading_rad));
    const int dy = rounded_px(heading_line_px * std::cos(heading_rad));

    canvas.set_line_colour(aircraft_green);
    canvas.set_line_width(1);
    canvas.draw_ellipse(at.x - disc_radius_px, at.y - disc_radius_px, at.x + disc_radius_px,
                        at.y + disc_radius_px, aircraft_green);
    canvas.draw_line(at.x, at.y, at.x + dx, at.y - dy);
    canvas.draw_text(at.x, at.y, here_text);
    canvas.set_line_colour(runway_green);
    canvas.set_line_width(1);
}

} // namespace velquist::chart
