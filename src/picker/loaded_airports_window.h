// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"

#include <QWidget>

#include <functional>

namespace velquist::picker {

// Stands where the chart window will open: shows the line texts of the two records "GET
// AIRPORT" loaded. Closing it ends the program, as closing the chart does.
class LoadedAirportsWindow : public QWidget {
    Q_OBJECT
public:
    LoadedAirportsWindow(airportdb::AirportRecord departure, airportdb::AirportRecord destination,
                         std::function<void()> end_program);

    const airportdb::AirportRecord& departure() const { return m_departure; }
    const airportdb::AirportRecord& destination() const { return m_destination; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    airportdb::AirportRecord m_departure;
    airportdb::AirportRecord m_destination;
    std::function<void()> m_end_program;
};

} // namespace velquist::picker
