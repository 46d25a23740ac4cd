// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/aircraft_state.h"
#include "chart/chart_activity.h"
#include "chart/chart_view.h"
#include "chart/clear_renderer.h"
#include "geo/magnetic_variation.h"
#include "platform/canvas_stamps.h"
#include "platform/message_box.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"
#include "simlink/sim_link.h"
#include "simlink/wine_bridge_start.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRegion>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velquist::chart {

class ChartArea;
class ChartDialog;

// What the chart window shares with the rest of the run: the program folder its settings are
// saved in, the one settings record (whose display options drawing reads), the variation grid,
// and the preferences of velquist.ini (the chart's style).
struct ChartRun {
    std::string program_folder;
    settings::SettingsRecord& settings;
    const geo::MagVarGrid& magvar_grid;
    settings::Preferences& preferences;
    // The Wine bridge's launcher, started for a simulator folder inside a Wine prefix; empty
    // where there is none.
    std::filesystem::path wine_bridge_launcher = {};
};

// The chart of one airport, the current one (a copy of the departure or the destination
// airport). The drawing lives in a persistent bitmap at least 800 x 600 pixels and at least the
// window's size, which the client area shows from its top-left corner. The airport's part of it
// is kept as a picture of the view, so that a refresh that does not move the view only takes the
// aircraft off where it was and puts it where it is, and repaints just those pixels.
//
// Which timers run is decided by one ChartActivityState: live, paused, busy or closed. A chart
// command first checks that the chart is live (refreshing and not minimised), holds both timers
// off while it works and resumes at its end, so a command that arrives otherwise is dropped.
// Every menu command is a public method, so the key poller can call the same ones.
//
// The simulator link runs on its own thread (simlink::SimLink): a refresh posts its read and
// finishes, labels and drawing, when the values come back; the window never waits for the
// simulator. While the link is down the link tries again by itself and the window says so.
//
// The window opened from its menu (preferences, About) is its only dialog at a time: it is owned
// here, raised again by a second dialog command, and closed before the chart closes.
class ChartWindow : public QMainWindow {
    Q_OBJECT
public:
    // `end_program` is called once the window has closed, or when it cannot open;
    // `open_airport_list` instead once "Load Airports List" has closed it.
    ChartWindow(ChartRun run, airportdb::AirportRecord departure,
                airportdb::AirportRecord destination, simlink::SimLink& link,
                std::function<void()> end_program, std::function<void()> open_airport_list);

    // The opening sequence: places and shows the window, starts opening the simulator link and
    // frames the departure airport at step 37.
    void open();

    // Re-centres the box on (longitude, latitude) and redraws.
    void Center_Airport(double airpt_loc_x, double airpt_loc_y);
    void Set_View_Scale();

    void show_departure_chart();
    void show_destination_chart();
    void center_on_current_airport();
    void zoom_in_command();
    void zoom_out_command();

    // Closes the chart with its closing steps and goes back to a fresh airport picker.
    void load_airports_list();
    void save_image_file();
    void print_current_chart();
    void show_frequencies();
    // Sends the window to the bottom of the window order, or makes it always-on-top again.
    void show_hide_chart();
    void pause_resume_refreshing();
    void open_preferences();
    void open_about();
    // Tries the simulator link at once instead of at the next retry.
    void reconnect_now();
    // The follow key: only with the simulator link up, following off from any flag but 0, and on
    // from 0.
    void switch_following();

    // What KeyPress_Checker runs at each tick; the keyboard's poll, given by whoever owns the key
    // state. Given a descriptor that turns readable when a key moves, the poll runs then instead
    // (KeyPress_Waker), and the window costs nothing while no key moves.
    void set_key_poll(std::function<void()> poll, int wake_descriptor = -1);
    // Offers "Keyboard Assigments", whose window `make` builds as one of the chart's dialogs.
    using DialogMaker = std::function<ChartDialog*(QWidget* chart, std::function<void()> closed)>;
    void offer_key_assignments(DialogMaker make);

    const ChartView& view() const { return m_view; }
    const QImage& surface() const { return m_surface; }
    const airportdb::AirportRecord& current_airport() const { return m_current; }
    const settings::DisplayOptions& display_options() const { return m_run.settings.display; }
    // -1 while the simulator link is up, 0 otherwise.
    std::int16_t simulator_link() const { return m_simulator_link; }
    // A refresh has asked the link for its values, which have not come back yet.
    bool refresh_pending() const { return m_read_pending; }
    const AircraftState& aircraft() const { return m_aircraft; }
    ChartActivity activity() const { return m_activity.activity(); }
    // -1 while the window is kept above all others, 0 while it is sent behind them.
    std::int16_t shown_on_top() const { return m_shown_on_top; }
    QWidget* dialog() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the kept picture shows. The airport is left out: switching airports forgets the key.
    struct PictureKey {
        ChartView view;
        QSize size;
        settings::DisplayOptions options;
        settings::ChartStyle style;
        QSize area; // the Clear chart's alone

        bool operator==(const PictureKey&) const = default;
    };

    void build_controls();
    void build_menus();
    void place_window();
    void fit_outer_size();
    void make_topmost();
    void send_to_bottom();
    void set_stays_on_top(bool on);
    void record_geometry();
    void settle_restored_geometry();
    void open_dialog(const std::function<ChartDialog*(std::function<void()>)>& make);
    void switch_airport(const airportdb::AirportRecord& airport);
    void zoom(bool in);
    void refresh_tick();
    void finish_refresh();
    void link_event(const simlink::LinkEvent& event);
    void take_values(const simlink::RawLiveValues& values);
    void link_connected();
    void lose_simulator_link(const char* warning);
    void link_unavailable();
    void show_link_status();
    void start_wine_bridge();
    void check_wine_bridge();
    void chart_pressed(Qt::MouseButton button, QPointF position);
    void pointer_moved(QPointF position);
    void chart_released(Qt::MouseButton button, QPointF position);
    void wheel_turned(QPoint angle_delta, QPointF position);
    bool clear_style() const;
    bool following() const;
    void show_following();
    void window_resized();
    void update_view_size();
    // A refresh that keeps the view repaints only what moved; anything else draws the whole.
    enum class Repaint { whole, what_moved };
    void draw_chart(Repaint repaint = Repaint::whole);
    // The part of the kept picture painted again to keep it for `key` and `aircraft` (empty when
    // it holds as it is); nullopt when it must be painted again whole.
    [[nodiscard]] std::optional<QRegion> keep_picture(const PictureKey& key,
                                                      const AircraftState* aircraft);
    void copy_from_picture(const QRect& part);
    void paint_picture(const PictureKey& key, const AircraftState* aircraft);
    // Draws the aircraft onto the surface and tells which of its pixels that may have changed.
    std::optional<QRect> draw_overlay(const AircraftState* aircraft);
    [[nodiscard]] bool begin_command();
    void suspend();
    void resume();
    void dialog_closed();
    void show_chart_message(std::string_view text, platform::MessageIcon icon);
    void apply_activity();
    void stop_following();
    void set_label(QLabel* label, const QString& text);

    ChartRun m_run;
    const airportdb::AirportRecord m_departure;
    const airportdb::AirportRecord m_destination;
    airportdb::AirportRecord m_current;
    simlink::SimLink& m_link;
    std::function<void()> m_end_program;
    std::function<void()> m_open_airport_list;
    ChartView m_view;
    AircraftState m_aircraft;
    ViewScale m_scale;
    // A press of the primary button on the chart, until its release: where it was, the scale
    // then, and whether it has become a drag that pans the chart.
    struct Drag {
        QPointF from;
        ViewScale scale;
        bool panning = false;
    };
    std::optional<Drag> m_drag;
    int m_wheel_rest = 0;
    std::int16_t m_simulator_link = settings::vb_false;
    // A refresh's read is with the link; the next tick skips its own rather than queue it.
    bool m_read_pending = false;
    // The first connection of this chart switches following on, as a connected opening does.
    bool m_ever_connected = false;
    std::int16_t m_shown_on_top = settings::vb_false;
    ChartActivityState m_activity;
    bool m_opened = false;
    bool m_to_airport_list = false;
    double m_dpi = 96.0;
    // The outer geometry restored at opening, until the window manager's frame is known and taken
    // off the client size; nothing is recorded before, or the frame would be added each run.
    std::optional<QRect> m_restored_outer;
    QImage m_surface;
    // The airport's drawing without the aircraft, as the surface showed it last.
    QImage m_picture;
    std::optional<PictureKey> m_picture_key;
    // What the aircraft took from the Clear picture, and where it could take more.
    std::optional<ClearAirportLayout> m_clear_layout;
    // The part of the surface drawn over the picture (the aircraft): everywhere else the surface
    // is the picture.
    std::optional<QRect> m_overlay;
    QPointer<ChartDialog> m_dialog;
    // Kept from frame to frame, so that each refresh reuses the shapes and texts of the last.
    platform::CanvasStamps m_stamps;

    QTimer m_refresher;
    QTimer m_key_checker;
    // Stands in for m_key_checker where the key state can wake the window.
    QSocketNotifier* m_key_waker = nullptr;
    QTimer m_pos_size;
    ChartArea* m_area = nullptr;
    QLabel* m_altimeter_label = nullptr;
    QLabel* m_runway_label = nullptr;
    QLabel* m_zoom_label = nullptr;
    QLabel* m_pause_label = nullptr;
    QLabel* m_following_label = nullptr;
    QLabel* m_link_label = nullptr;
    std::unique_ptr<simlink::WineBridgeStart> m_wine_bridge;
    std::string m_wine_bridge_log;
    // Last, so that it ends first: no event of the link reaches a window being destroyed.
    std::optional<simlink::SimLink::Session> m_link_session;
};

// What "GET AIRPORT" calls: creates the chart window, which deletes itself when closed, and
// runs its opening sequence.
ChartWindow* open_chart_window(ChartRun run, airportdb::AirportRecord departure,
                               airportdb::AirportRecord destination, simlink::SimLink& link,
                               std::function<void()> end_program,
                               std::function<void()> open_airport_list);

} // namespace velquist::chart
