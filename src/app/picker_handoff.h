// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "session/app_state.h"

#include <QWidget>

#include <functional>

namespace velquist::app {

// Opens the chart window on the two records the picker loaded; `end_program` is what closing it
// leads to.
using ChartOpener =
    std::function<void(session::AppState& state, airportdb::AirportRecord departure,
                       airportdb::AirportRecord destination, std::function<void()> end_program)>;

void open_chart_window(session::AppState& state, airportdb::AirportRecord departure,
                       airportdb::AirportRecord destination, std::function<void()> end_program);

// Opens the airport picker once start-up or setup is done with the run's state; "GET AIRPORT"
// hands over to `open_chart`. The window deletes itself when closed.
QWidget* open_airport_picker(session::AppState& state, std::function<void()> end_program,
                             ChartOpener open_chart = open_chart_window);

} // namespace velquist::app
