// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/aircraft_state.h"
#include "chart/chart_view.h"
#include "geo/magnetic_variation.h"
#include "platform/canvas_stamps.h"
#include "settings/settings_record.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

namespace velquist::simlink {
class FsuipcClient;
}

namespace velquist::chart {

class ChartArea;

// What the chart window shares with the rest of the run: the program folder its settings are
// saved in, the one settings record (whose display options drawing reads), and the variation grid.
struct ChartRun {
    std::string program_folder;
    settings::SettingsRecord& settings;
    const geo::MagVarGrid& magvar_grid;
};

// The chart of one airport, the current one (a copy of the departure or the destination
// airport). The drawing lives in a persistent bitmap at least 800 x 600 pixels and at least the
// window's size, which the client area shows from its top-left corner.
//
// Chart_Refresher running is the window's idle, live state: every chart command first checks
// it, stops both timers while it works and starts them again at its end, so a command that
// arrives while it is stopped (paused, minimised, another command busy) is dropped.
class ChartWindow : public QMainWindow {
    Q_OBJECT
public:
    // `end_program` is called once the window has closed, or when it cannot open.
    ChartWindow(ChartRun run, airportdb::AirportRecord departure,
                airportdb::AirportRecord destination, simlink::FsuipcClient& fsuipc,
                std::function<void()> end_program);

    // The opening sequence: places and shows the window, opens the simulator link and frames
    // the departure airport at step 37.
    void open();

    // Re-centres the box on (longitude, latitude) and redraws.
    void Center_Airport(double airpt_loc_x, double airpt_loc_y);
    void Set_View_Scale();

    void show_departure_chart();
    void show_destination_chart();
    void center_on_current_airport();
    void zoom_in_command();
    void zoom_out_command();

    const ChartView& view() const { return m_view; }
    const QImage& surface() const { return m_surface; }
    const airportdb::AirportRecord& current_airport() const { return m_current; }
    const settings::DisplayOptions& display_options() const { return m_run.settings.display; }
    // -1 while the simulator link is up, 0 otherwise.
    std::int16_t simulator_link() const { return m_simulator_link; }
    const AircraftState& aircraft() const { return m_aircraft; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build_controls();
    void place_window();
    void fit_outer_size();
    void make_topmost();
    void switch_airport(const airportdb::AirportRecord& airport);
    void zoom(bool in);
    void refresh_tick();
    void lose_simulator_link();
    void chart_clicked(Qt::MouseButton button, QPointF position);
    void window_resized();
    void update_view_size();
    void clear_surface();
    void draw_chart();
    void stop_timers();
    void start_timers();
    void stop_following();
    void set_label(QLabel* label, const QString& text);

    ChartRun m_run;
    const airportdb::AirportRecord m_departure;
    const airportdb::AirportRecord m_destination;
    airportdb::AirportRecord m_current;
    simlink::FsuipcClient& m_fsuipc;
    std::function<void()> m_end_program;
    ChartView m_view;
    AircraftState m_aircraft;
    ViewScale m_scale;
    std::int16_t m_simulator_link = settings::vb_false;
    std::int16_t m_shown_on_top = settings::vb_false;
    bool m_opened = false;
    double m_dpi = 96.0;
    QSize m_outer_size;
    QImage m_surface;
    // Kept from frame to frame, so that each refresh reuses the shapes and texts of the last.
    platform::CanvasStamps m_stamps;

    QTimer m_refresher;
    QTimer m_key_checker;
    ChartArea* m_area = nullptr;
    QLabel* m_altimeter_label = nullptr;
    QLabel* m_runway_label = nullptr;
    QLabel* m_zoom_label = nullptr;
    QLabel* m_pause_label = nullptr;
};

// What "GET AIRPORT" calls: creates the chart window, which deletes itself when closed, and
// runs its opening sequence.
ChartWindow* open_chart_window(ChartRun run, airportdb::AirportRecord departure,
                               airportdb::AirportRecord destination, simlink::FsuipcClient& fsuipc,
                               std::function<void()> end_program);

} // namespace velquist::chart
