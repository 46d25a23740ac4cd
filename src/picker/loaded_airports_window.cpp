// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/loaded_airports_window.h"

#include "platform/qt_text.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>

namespace velquist::picker {

// Shows two loaded airport records as labelled lines and keeps its own copies of both. Closing the
// window runs the callback given at construction and then lets Qt delete the window, so it must be
// created with new, and pointers to it or to its records must not be used after that.
LoadedAirportsWindow::LoadedAirportsWindow(airportdb::AirportRecord departure,
                                           airportdb::AirportRecord destination,
                                           std::function<void()> end_program)
    : m_departure(std::move(departure))
    , m_destination(std::move(destination))
    , m_end_program(std::move(end_program)) {
    setWindowTitle(platform::to_qstring(m_departure.icao + " Chart"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* departure_line = new QLabel(platform::to_qstring(airportdb::line_text(m_departure)));
    departure_line->setObjectName(QStringLiteral("departure_line"));
    auto* destination_line = new QLabel(platform::to_qstring(airportdb::line_text(m_destination)));
    destination_line->setObjectName(QStringLiteral("destination_line"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Departure Airport:"), departure_line);
    layout->addRow(QStringLiteral("Destination Airport:"), destination_line);
}

void LoadedAirportsWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Calling an empty std::function throws std::bad_function_call, so a window built without a
    // callback just closes.
    if (m_end_program) {
        m_end_program();
    }
}

} // namespace velquist::picker
