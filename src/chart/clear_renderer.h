// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/aircraft_state.h"
#include "chart/chart_view.h"
#include "chart/label_placer.h"
#include "geo/magnetic_variation.h"
#include "platform/canvas.h"
#include "settings/display_options.h"

#include <array>
#include <cstdint>

namespace velquist::chart {

inline constexpr platform::Rgb clear_taxiway_grey{196, 196, 196};
inline constexpr platform::Rgb clear_runway_grey{72, 72, 72};
inline constexpr platform::Rgb clear_parking_fill{240, 222, 184};
inline constexpr platform::Rgb clear_parking_edge{150, 110, 60};
inline constexpr platform::Rgb clear_feather_blue{120, 160, 225};
inline constexpr platform::Rgb clear_label_halo{255, 255, 255};

// What a Clear drawing of the airport leaves for the aircraft drawn over it: the surface's
// proportional view, the boxes its labels and its scale took, and the three corners (bottom-left,
// bottom-right, top-right) the scale may take.
struct ClearAirportLayout {
    ChartView view;
    // False below the first zoom step, where nothing is drawn, not even the aircraft.
    bool drawn = false;
    int text_height = 0;
    LabelPlacer labels{0, 0};
    std::array<PixelBox, 3> scale_corners{};
    // Bit c: the aircraft's symbol covered corner c, so the scale kept out of it.
    unsigned corners_under_aircraft = 0;
};

// The Clear style: the box in true proportions on a `width_px` x `height_px` surface
// (proportional_view), each layer at its true size where the record gives one, and labels placed
// in order of importance, each only where it overlaps no label placed before it: the airport's
// name, the runway ends, the gates and parkings large enough to hold theirs, and one name per run
// of a taxiway. Every label has a white halo. A scale bar and a north arrow take the corner with
// the least drawing in it (never the top-left, which holds the window's controls and the
// picture's title lines, nor one the aircraft's symbol covers). The display flags and the zoom
// step gate the layers as in the Classic chart. The airport's labels do not depend on the
// aircraft, so a drawing of them lasts while it moves, as long as it covers the same corners
// (clear_corners_under). It never clears; the canvas is left at line width 1.
ClearAirportLayout Draw_Clear_Airport(platform::Canvas& canvas, const ChartView& box,
                                      std::int32_t width_px, std::int32_t height_px,
                                      const airportdb::AirportRecord& airport,
                                      const settings::DisplayOptions& options,
                                      const geo::MagVarGrid& grid, const AircraftState* aircraft);

// The corners of `layout`'s scale that the aircraft's symbol covers now (none for no aircraft).
unsigned clear_corners_under(const ClearAirportLayout& layout, const AircraftState* aircraft);

// The aircraft over the airport drawn with `layout`, when it lies strictly inside the box: its
// symbol above everything, and "You are Here" beside it where it overlaps neither an airport
// label nor the scale; where no side has room, on a white plate over what is there.
void Draw_Clear_Aircraft(platform::Canvas& canvas, const ClearAirportLayout& layout,
                         const AircraftState& aircraft);

// The whole frame: the airport, then the aircraft when one is given.
void Draw_Clear_Chart(platform::Canvas& canvas, const ChartView& box, std::int32_t width_px,
                      std::int32_t height_px, const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, const geo::MagVarGrid& grid,
                      const AircraftState* aircraft);

} // namespace velquist::chart
