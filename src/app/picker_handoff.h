// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "session/app_state.h"

#include <QWidget>

#include <functional>

namespace velquist::app {

// How a chart window leaves: ending the program, or going back to a fresh airport picker.
struct ChartExits {
    std::function<void()> end_program;
    std::function<void()> open_airport_list;
};

// Opens the chart window on the two records the picker loaded.
using ChartOpener = std::function<void(session::AppState& state, airportdb::AirportRecord departure,
                                       airportdb::AirportRecord destination, ChartExits exits)>;

void open_chart_window(session::AppState& state, airportdb::AirportRecord departure,
                       airportdb::AirportRecord destination, ChartExits exits);

// Opens the airport picker with the run's state; "GET AIRPORT" hands over to `open_chart` with
// `exits`. The window deletes itself when closed.
QWidget* open_airport_picker(session::AppState& state, const ChartExits& exits,
                             const ChartOpener& open_chart);

} // namespace velquist::app
