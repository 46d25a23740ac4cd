// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/great_circle.h"

#include <cstdint>
#include <string>

namespace velquist::chart {

inline constexpr std::int16_t first_zoom_rate = 1;
inline constexpr std::int16_t last_zoom_rate = 55;

// The chart is a plain latitude/longitude box stretched over the drawing surface: no projection
// and no cos(latitude) correction, so east-west and north-south scale independently. The box is
// always symmetric about the point last given to center_box and never collapses (at step 55 its
// sides are still 0.0011 degrees apart), so the transforms never divide by zero. Longitudes are
// not wrapped; near the 180th meridian the box extends beyond +-180.
struct ChartView {
    double view_left = 0;   // longitude at the left edge
    double view_top = 0;    // latitude at the top edge
    double view_right = 0;  // longitude at the right edge
    double view_bottom = 0; // latitude at the bottom edge
    // The window's outer size (frame, title and menu bar included): the drawing therefore maps
    // the box onto an area a little larger than the visible client area.
    std::int32_t view_width_px = 0;
    std::int32_t view_height_px = 0;
    std::int32_t page_width_px = 0; // printer page, set by printing
    std::int32_t page_height_px = 0;
    std::int16_t zoom_rate = 0;

    bool operator==(const ChartView&) const = default;
};

struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const PixelPoint&) const = default;
};

// Window pixels, origin at the drawing surface's top-left, rounded half to even. Points outside
// the box give pixels outside the surface; results beyond the 32-bit range (a damaged
// coordinate) saturate at its ends instead of overflowing.
PixelPoint To_Screen_Point(const ChartView& view, double lat, double lon);
// The same mapping onto the printer page.
PixelPoint To_Page_Point(const ChartView& view, double lat, double lon);

// Strictly inside: a point exactly on an edge is outside. Both this and the transforms take a
// longitude across the 180th meridian from the box's centre the short way round.
bool strictly_inside(const ChartView& view, double lat, double lon);

// Some part of the straight segment (in latitude and longitude) lies strictly inside the box,
// though both its ends may lie outside.
bool passes_inside(const ChartView& view, double lat1, double lon1, double lat2, double lon2);

// The whole world around a point at step 1, what the chart window opens with. It takes the point
// whole, since its neighbour `Center_Airport` names longitude first as x, latitude as y.
void whole_world_box(ChartView& view, geo::LatLon centre);

// Moves the box, keeping its half-extents, so that it is centred on (x longitude, y latitude).
void center_box(ChartView& view, double airpt_loc_x, double airpt_loc_y);

// Each side moves in by a tenth (0.8 of the size about the same centre); nothing changes at
// step 55. True when the step changed.
bool Zoom_In(ChartView& view);
// The exact inverse of Zoom_In; nothing changes at step 1. True when the step changed.
bool Zoom_Out(ChartView& view);

// Zoom_In or Zoom_Out keeping the point (lon, lat) where it is on the surface: the box's centre
// moves towards the point as the box shrinks, away from it as it grows. True when the step
// changed; at a limit nothing changes.
bool zoom_about(ChartView& view, double lon, double lat, bool in);

// "ZoomRate: 37x"
std::string zoom_label(std::int16_t zoom_rate);

// The window's own coordinate system as Set_View_Scale gives it: the client area's top-left
// corner is (left, top) and its bottom-right corner (right, bottom), whatever the client's size.
struct ViewScale {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct BoxPoint {
    double lon = 0;
    double lat = 0;
};

ViewScale view_scale(const ChartView& view);

// A pointer position in client pixels, in the scale's coordinates (x longitude, y latitude).
BoxPoint pointer_to_box(const ViewScale& scale, double x, double y, double client_width,
                        double client_height);

} // namespace velquist::chart
