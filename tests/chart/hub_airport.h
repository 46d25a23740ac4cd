// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/aircraft_state.h"
#include "chart/chart_view.h"
#include "settings/display_options.h"

namespace velquist::testing {

inline constexpr double hub_latitude = 47.4647;
inline constexpr double hub_longitude = 8.5492;

// A hub airport over the opening box: a grid of 80 x 70 taxiway points joined east-west (and
// every fourth column north-south), 500 gates with their lead-in paths and 12 runways with an
// ILS at both ends.
airportdb::AirportRecord hub_airport();

// The box the chart window opens with around (lat, lon): the whole world zoomed in to step 37.
chart::ChartView opening_view(double lat, double lon, std::int32_t width_px,
                              std::int32_t height_px);

// The opening box around the hub, on a 1920 x 1080 surface.
chart::ChartView hub_opening_view();

settings::DisplayOptions every_layer();

// An aircraft the simulator has placed at (lat, lon), heading `heading` degrees true.
chart::AircraftState aircraft_at(double lat, double lon, std::int16_t heading);

} // namespace velquist::testing
