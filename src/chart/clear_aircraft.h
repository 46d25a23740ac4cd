// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_view.h"
#include "chart/label_placer.h"
#include "platform/canvas.h"

#include <array>

namespace velquist::chart {

// No other layer of the Clear chart uses it, so the aircraft is found at a glance.
inline constexpr platform::Rgb aircraft_magenta{255, 0, 255};

// The Clear chart's aircraft: a fuselage, swept wings and a tail plane pointing along the true
// heading (0 up, 90 right), drawn in magenta over a white outline.
struct ClearAircraftSymbol {
    struct Stroke {
        PixelPoint from;
        PixelPoint to;
    };
    std::array<Stroke, 5> strokes{};
    PixelBox box; // everything it paints, outline included
};

ClearAircraftSymbol clear_aircraft_symbol(PixelPoint centre, double true_heading_deg);
void draw_clear_aircraft(platform::Canvas& canvas, const ClearAircraftSymbol& symbol);

} // namespace velquist::chart
