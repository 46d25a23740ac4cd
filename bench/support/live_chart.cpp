// SPDX-License-Identifier: GPL-3.0-or-later
#include "live_chart.h"

#include "platform/twips.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <string>
#include <unistd.h>

namespace velquist::bench {

// Opens a chart window against a fake simulator and drives it from the calling thread by pumping
// Qt events. The constructor writes settings into a temporary folder and places the aircraft
// before opening the window. Call live() first to wait for the link, then refresh() for each
// measured update; put_aircraft() changes what later reads return.
LiveChart::LiveChart(const airportdb::AirportRecord& departure,
                     const airportdb::AirportRecord& destination, const geo::MagVarGrid& grid,
                     int width_px, int height_px, settings::ChartStyle style)
    : m_folder(std::filesystem::temp_directory_path() /
               ("velquist-bench-chart-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(m_folder);
    m_settings = settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    // The window's place in twips, as the settings keep it, at the usual 96 dots an inch.
    m_settings.chart_left = m_settings.chart_top = 0;
    // At 96 dots an inch a pixel is 15 twips, so 800 pixels are stored as 12000.
    m_settings.chart_width = platform::pixels_to_twips(width_px, 96);
    m_settings.chart_height = platform::pixels_to_twips(height_px, 96);
    m_created = settings::create_settings(m_folder.string(), m_settings);
    m_preferences.chart_style = style;
    put_aircraft(departure.latitude, departure.longitude, 130);
    m_window = chart::open_chart_window(
        {m_folder.string(), m_settings, grid, m_preferences}, departure, destination, m_link, [] {},
        [] {});
}

LiveChart::~LiveChart() {
    if (m_window) {
        m_window->close();
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void LiveChart::put_aircraft(double lat, double lon, double heading) {
    // Latitude 45 is stored as 5000875. Longitude and heading are fractions of a 32-bit turn, 90
    // degrees being 1073741824, so longitude must stay below 180 and heading within 0 to just
    // under 360.
    m_simulator.offsets.put_i32(0x0564, static_cast<std::int32_t>(lat * 10001750 / 90));
    m_simulator.offsets.put_i32(0x056C, static_cast<std::int32_t>(lon * 4294967296.0 / 360));
    m_simulator.offsets.put_u32(0x0580, static_cast<std::uint32_t>(heading * 4294967296.0 / 360));
    m_simulator.offsets.put_u16(0x0EC6, 16212);
}

bool LiveChart::live() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (m_window && m_window->simulator_link() == 0 &&
           std::chrono::steady_clock::now() < give_up) {
        // Waits at most 10 ms per pass, so the deadline is checked regularly.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return m_created && m_window && m_window->simulator_link() != 0 &&
           m_window->activity() == chart::ChartActivity::live;
}

void LiveChart::refresh() {
    auto* refresher = m_window->findChild<QTimer*>(QStringLiteral("Chart_Refresher"));
    QEventLoop loop;
    const auto connection = QObject::connect(refresher, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Saved first because start(0) overwrites the interval; zero makes the timer fire as soon as
    // the loop runs.
    const int interval = refresher->interval();
    refresher->start(0);
    loop.exec();
    QObject::disconnect(connection);
    refresher->setInterval(interval);
    // Blocks between events instead of spinning until the pending values arrive.
    while (m_window->refresh_pending()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
}

} // namespace velquist::bench
