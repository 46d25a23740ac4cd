// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/aircraft_state.h"
#include "chart/chart_view.h"
#include "geo/magnetic_variation.h"
#include "platform/canvas.h"
#include "settings/display_options.h"

#include <cstdint>

namespace velquist::chart {

inline constexpr platform::Rgb clear_taxiway_grey{196, 196, 196};
inline constexpr platform::Rgb clear_runway_grey{72, 72, 72};
inline constexpr platform::Rgb clear_parking_fill{240, 222, 184};
inline constexpr platform::Rgb clear_parking_edge{150, 110, 60};
inline constexpr platform::Rgb clear_feather_blue{120, 160, 225};
inline constexpr platform::Rgb clear_label_halo{255, 255, 255};

// The Clear style: the box in true proportions on a `width_px` x `height_px` surface
// (proportional_view), each layer at its true size where the record gives one, and labels placed
// in order of importance, each only where it overlaps no label placed before it: the aircraft's
// "You are Here" first, then the airport's name, the runway ends, the gates and parkings large
// enough to hold theirs, and one name per run of a taxiway. Every label has a white halo. A scale
// bar and a north arrow take the corner with the least drawing in it (never the top-left, which
// holds the window's controls and the picture's title lines). The aircraft, when given and
// strictly inside the box, is drawn above everything. The display flags and the zoom step gate
// the layers as in the Classic chart. It never clears; the canvas is left at line width 1.
void Draw_Clear_Chart(platform::Canvas& canvas, const ChartView& box, std::int32_t width_px,
                      std::int32_t height_px, const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, const geo::MagVarGrid& grid,
                      const AircraftState* aircraft);

} // namespace velquist::chart
