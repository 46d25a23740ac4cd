// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/chart_window.h"
#include "geo/magnetic_variation.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"
#include "simlink/sim_link.h"
#include "support/fake_sim_transport.h"

#include <QPointer>

#include <filesystem>
#include <string>

namespace velquist::bench {

// A chart window opened as the program opens it, on a program folder of its own that is removed
// at the end, its outer size `width_px` x `height_px`, with a fake simulator serving an aircraft,
// so that the link comes up and the chart follows it from the start; in the preferences' default
// style unless another is given.
class LiveChart {
public:
    LiveChart(const airportdb::AirportRecord& departure,
              const airportdb::AirportRecord& destination, const geo::MagVarGrid& grid,
              int width_px, int height_px,
              settings::ChartStyle style = settings::Preferences().chart_style);
    ~LiveChart();
    LiveChart(const LiveChart&) = delete;
    LiveChart& operator=(const LiveChart&) = delete;

    // Where the simulator puts the aircraft from the next refresh on; heading in degrees true.
    void put_aircraft(double lat, double lon, double heading);
    // Waits until the link is up (it opens on its own thread) and tells whether the window is
    // refreshing then.
    bool live();
    // One refresh as the window's timer runs it, until the values it asked for have been drawn,
    // and the paint of the client area that follows.
    void refresh();

    chart::ChartWindow& window() { return *m_window; }
    settings::SettingsRecord& settings() { return m_settings; }
    const settings::Preferences& preferences() const { return m_preferences; }
    std::string program_folder() const { return m_folder.string(); }

private:
    std::filesystem::path m_folder;
    settings::SettingsRecord m_settings;
    settings::Preferences m_preferences;
    bool m_created = false;
    testing::FakeSimTransport m_simulator;
    simlink::SimLink m_link{m_simulator};
    QPointer<chart::ChartWindow> m_window;
};

} // namespace velquist::bench
