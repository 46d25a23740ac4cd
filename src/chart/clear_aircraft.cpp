// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/clear_aircraft.h"

#include "base/rounding.h"
#include "geo/angles.h"

#include <algorithm>
#include <cmath>

namespace velquist::chart {

namespace {

// The stroke ends are fractions of this, so it scales the shape but not the line widths: the
// fuselage runs from 0.5 to -0.5, 14 pixels either side of the centre.
constexpr double length_px = 28;
constexpr int outline_width_px = 7;
constexpr int body_width_px = 3;

} // namespace

ClearAircraftSymbol clear_aircraft_symbol(PixelPoint centre, double true_heading_deg) {
    const double rad = true_heading_deg * geo::pi / 180;
    // Along the heading (screen y grows downwards) and across it, to the right.
    const double ax = std::sin(rad);
    // At heading 90 this is 0 and ax is 1, so the nose points right; the across axis is then (0,
    // 1), down the screen, where the right wing belongs.
    const double ay = -std::cos(rad);
    const double cx = -ay;
    const double cy = ax;
    // The offset is rounded before the centre is added, so one heading gives the same shape
    // wherever the aircraft stands.
    auto at = [&](double along, double across) {
        return PixelPoint{centre.x + static_cast<std::int32_t>(base::round_half_even(
                                         length_px * (along * ax + across * cx))),
                          centre.y + static_cast<std::int32_t>(base::round_half_even(
                                         length_px * (along * ay + across * cy)))};
    };
    ClearAircraftSymbol symbol;
    const PixelPoint wing_root = at(0.15, 0);
    const PixelPoint tail_root = at(-0.4, 0);
    symbol.strokes = {{{at(0.5, 0), at(-0.5, 0)},
                       {wing_root, at(-0.05, -0.42)},
                       {wing_root, at(-0.05, 0.42)},
                       {tail_root, at(-0.5, -0.17)},
                       {tail_root, at(-0.5, 0.17)}}};
    PixelBox box{centre.x, centre.y, centre.x, centre.y};
    for (const auto& stroke : symbol.strokes) {
        for (const PixelPoint& p : {stroke.from, stroke.to}) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
    }
    // Half the outline, rounded up: 4. The right and bottom edges take one more because they are
    // exclusive: at heading 0 and x = 100 the wing tips lie at 88 and 112, and the box runs from
    // 84 to 117.
    const int reach = outline_width_px / 2 + 1;
    symbol.box = {box.left - reach, box.top - reach, box.right + reach + 1, box.bottom + reach + 1};
    return symbol;
}

void draw_clear_aircraft(platform::Canvas& canvas, const ClearAircraftSymbol& symbol) {
    // All white strokes come before the magenta ones; stroke by stroke, a wing's outline would cut
    // through the fuselage.
    for (const auto& [colour, width] : {std::pair(platform::white, outline_width_px),
                                        std::pair(aircraft_magenta, body_width_px)}) {
        canvas.set_line_colour(colour);
        canvas.set_line_width(width);
        for (const auto& stroke : symbol.strokes) {
            canvas.draw_line(stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y);
        }
    }
}

} // namespace velquist::chart
