// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/aircraft_state.h"
#include "chart/chart_view.h"
#include "chart/clear_labels.h"
#include "chart/kept_drawing.h"
#include "chart/label_placer.h"
#include "geo/magnetic_variation.h"
#include "platform/canvas.h"
#include "settings/display_options.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velquist::chart {

inline constexpr platform::Rgb clear_taxiway_grey{196, 196, 196};
inline constexpr platform::Rgb clear_runway_grey{72, 72, 72};
inline constexpr platform::Rgb clear_parking_fill{240, 222, 184};
inline constexpr platform::Rgb clear_parking_edge{150, 110, 60};
inline constexpr platform::Rgb clear_feather_blue{120, 160, 225};
inline constexpr platform::Rgb clear_label_halo{255, 255, 255};

// What the aircraft took from a Clear drawing of the airport: the scale's corners it covered
// (bit c for corner c), so the scale kept out of them, and the places it refused to the airport's
// labels (indices into ClearAirportLayout::contested, in the order tried).
struct ClearAircraftTaken {
    unsigned corners = 0;
    std::vector<std::uint32_t> labels;

    bool operator==(const ClearAircraftTaken&) const = default;
};

// What a Clear drawing of the airport leaves for the aircraft drawn over it: the surface's
// proportional view, the sizes its label is measured with, and what the aircraft could change:
// the three corners (bottom-left, bottom-right, top-right) the scale may take and the label boxes
// tried that nothing but the aircraft could refuse; and what it drew, the layers and the scale
// as drawn and the labels as offered, so that the labels can be placed again for another aircraft
// and only what that changes painted again.
struct ClearAirportLayout {
    ChartView view;
    // False below the first zoom step, where nothing is drawn, not even the aircraft.
    bool drawn = false;
    int text_height = 0;
    int here_width = 0;
    std::array<PixelBox, 3> scale_corners{};
    std::vector<PixelBox> contested;
    ClearAircraftTaken taken;
    ClearLabels labels;
    // Empty unless asked for: then the labels cannot be placed again.
    std::optional<KeptDrawing> shapes;
};

// Whether a drawing of the airport keeps its layers and scale, for a picture whose labels may be
// placed again (the window's, while the view stays), or not (a frame drawn once).
enum class KeepShapes : bool { no, yes };

// The Clear style: the box in true proportions on a `width_px` x `height_px` surface
// (proportional_view), each layer at its true size where the record gives one, and labels placed
// in order of importance, each only where it overlaps no label placed before it: the aircraft's
// "You are Here" first, then the airport's name, the runway ends, the gates and parkings large
// enough to hold theirs, and one name per run of a taxiway. Every label has a white halo. A scale
// bar and a north arrow take the corner with the least drawing in it (never the top-left, which
// holds the window's controls and the picture's title lines, nor one the aircraft or its label
// covers). The display flags and the zoom step gate the layers as in the Classic chart.
// This draws the airport alone, leaving out what the aircraft takes; the drawing is the same for
// any aircraft that takes the same (clear_aircraft_takes). It never clears; the canvas is left at
// line width 1.
ClearAirportLayout Draw_Clear_Airport(platform::Canvas& canvas, const ChartView& box,
                                      std::int32_t width_px, std::int32_t height_px,
                                      const airportdb::AirportRecord& airport,
                                      const settings::DisplayOptions& options,
                                      const geo::MagVarGrid& grid, const AircraftState* aircraft,
                                      KeepShapes keep = KeepShapes::yes);

// What `aircraft` (none: nothing) would take from the airport drawn with `layout`.
ClearAircraftTaken clear_aircraft_takes(const ClearAirportLayout& layout,
                                        const AircraftState* aircraft);

// Places the labels of the airport drawn with `layout` again for `aircraft` (none: nothing), and
// gives the boxes of the pixels that changes (none when it takes the same places); `layout` then
// is what Draw_Clear_Airport gives for `aircraft`. Nullopt, and `layout` unchanged, when the
// aircraft covers other scale corners than the one it was drawn with (the scale may move) or the
// drawing kept no shapes: the airport must be drawn again.
std::optional<std::vector<platform::PixelBox>> Move_Clear_Labels(ClearAirportLayout& layout,
                                                                 const AircraftState* aircraft);

// Paints the airport of `layout` again inside `region` alone, over white, as Draw_Clear_Airport
// painted it there: on a surface that holds that drawing, the drawing for `layout` as it is now.
// The canvas is left black at line width 1, without a clip.
void Redraw_Clear_Airport(platform::Canvas& canvas, const ClearAirportLayout& layout,
                          const platform::PixelBox& region);

// The aircraft over the airport drawn with `layout`, when it lies strictly inside the box: its
// label, then its symbol above everything.
void Draw_Clear_Aircraft(platform::Canvas& canvas, const ClearAirportLayout& layout,
                         const AircraftState& aircraft);

// The whole frame: the airport, then the aircraft when one is given.
void Draw_Clear_Chart(platform::Canvas& canvas, const ChartView& box, std::int32_t width_px,
                      std::int32_t height_px, const airportdb::AirportRecord& airport,
                      const settings::DisplayOptions& options, const geo::MagVarGrid& grid,
                      const AircraftState* aircraft);

} // namespace velquist::chart
