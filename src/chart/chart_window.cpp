// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_window.h"

#include "chart/about_window.h"
#include "chart/aircraft_symbol.h"
#include "chart/chart_renderer.h"
#include "chart/frequencies_message.h"
#include "chart/live_refresh.h"
#include "chart/preferences_window.h"
#include "platform/message_box.h"
#include "platform/qpainter_canvas.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "settings/settings_record.h"
#include "simlink/fsuipc_client.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <type_traits>

namespace velquist::chart {

namespace {

constexpr int refresher_interval_ms = 1000;
constexpr int key_checker_interval_ms = 1;
constexpr int pos_size_interval_ms = 500;
constexpr int opening_zoom_steps = 36;
constexpr int min_surface_width = 800;
constexpr int min_surface_height = 600;
constexpr int button_size_twips = 255;

constexpr char not_connected_message[] =
    "This program couldn't connect to the FS2002. Anyway this program will still display the "
    "currently airport's chart.";
constexpr char receive_error_message[] =
    "Error while receiving data from FSUIPC. Anyway this program will still display the "
    "currently airport's chart.";
constexpr char cannot_open_message[] =
    "Your Microsoft Windows Version doesn't support the current API used by this program. The "
    "program will shutdown.";

} // namespace

// The client area: shows the persistent bitmap from its top-left corner and reports presses.
class ChartArea : public QWidget {
public:
    ChartArea(const QImage& surface, std::function<void(Qt::MouseButton, QPointF)> pressed)
        : m_surface(surface)
        , m_pressed(std::move(pressed)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_surface);
    }
    // A label over the chart keeps its presses, as a label does: they reach the area only
    // because a label ignores them.
    void mousePressEvent(QMouseEvent* event) override {
        if (childAt(event->position().toPoint()) != nullptr) {
            return;
        }
        m_pressed(event->button(), event->position());
    }

private:
    const QImage& m_surface;
    std::function<void(Qt::MouseButton, QPointF)> m_pressed;
};

ChartWindow::ChartWindow(ChartRun run, airportdb::AirportRecord departure,
                         airportdb::AirportRecord destination, simlink::FsuipcClient& fsuipc,
                         std::function<void()> end_program, std::function<void()> open_airport_list)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint)
    , m_run(std::move(run))
    , m_departure(std::move(departure))
    , m_destination(std::move(destination))
    , m_current(m_departure)
    , m_fsuipc(fsuipc)
    , m_end_program(std::move(end_program))
    , m_open_airport_list(std::move(open_airport_list))
    , m_surface(min_surface_width, min_surface_height, QImage::Format_RGB32)
    , m_refresher(this)
    , m_key_checker(this)
    , m_pos_size(this) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    m_surface.fill(Qt::white);

    m_refresher.setObjectName(QStringLiteral("Chart_Refresher"));
    m_refresher.setInterval(refresher_interval_ms);
    m_key_checker.setObjectName(QStringLiteral("KeyPress_Checker"));
    m_key_checker.setInterval(key_checker_interval_ms);
    m_pos_size.setObjectName(QStringLiteral("Chart_Pos_Size"));
    m_pos_size.setInterval(pos_size_interval_ms);
    connect(&m_refresher, &QTimer::timeout, this, &ChartWindow::refresh_tick);
    connect(&m_pos_size, &QTimer::timeout, this, &ChartWindow::record_geometry);

    build_controls();
}

void ChartWindow::build_controls() {
    auto twips = [this](int value) {
        return platform::twips_to_pixels(value, m_dpi);
    };

    m_area = new ChartArea(m_surface, [this](Qt::MouseButton button, QPointF position) {
        chart_clicked(button, position);
    });
    m_area->setObjectName(QStringLiteral("chart_area"));
    QPalette white_background = m_area->palette();
    white_background.setColor(QPalette::Window, Qt::white);
    m_area->setPalette(white_background);
    setCentralWidget(m_area);

    auto add_label = [&](const char* name, const char* text, int top) {
        auto* label = new QLabel(QString::fromLatin1(text), m_area);
        label->setObjectName(QString::fromLatin1(name));
        label->move(twips(120), twips(top));
        label->adjustSize();
        return label;
    };
    m_altimeter_label = add_label("altimeter_label", "Altimeter: 0", 120);
    m_runway_label = add_label("active_runway_label", "Active Runway: -None-", 360);
    m_zoom_label = add_label("zoom_label", "ZoomRate: 0x", 600);
    m_pause_label = add_label("pause_label", "PAUSED REFRESHING", 840);
    QFont bold = m_pause_label->font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    m_pause_label->setFont(bold);
    QPalette dark_red = m_pause_label->palette();
    dark_red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_pause_label->setPalette(dark_red);
    m_pause_label->setAutoFillBackground(true);
    m_pause_label->adjustSize();

    auto add_button = [&](const char* name, const char* text, int top, auto command) {
        auto* button = new QPushButton(QString::fromLatin1(text), m_area);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(twips(120), twips(top), twips(button_size_twips),
                            twips(button_size_twips));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, command);
    };
    add_button("Command2", "+", 1200, &ChartWindow::zoom_in_command);
    add_button("Command3", "C", 1560, &ChartWindow::center_on_current_airport);
    add_button("Command4", "-", 1920, &ChartWindow::zoom_out_command);

    auto add_menu = [this](const char* name, const char* caption) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto add_item = [this](QMenu* menu, const char* name, const char* caption, auto command) {
        QAction* item = menu->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        if constexpr (std::is_same_v<decltype(command), std::nullptr_t>) {
            // Image saving, printing and the key assignments have no window here yet: shown, but
            // not offered.
            item->setEnabled(false);
        } else {
            connect(item, &QAction::triggered, this, command);
        }
    };
    QMenu* file_menu = add_menu("file_menu1", "File");
    add_item(file_menu, "load_airpts_lst", "Load Airports List", &ChartWindow::load_airports_list);
    add_item(file_menu, "save_imagefile", "Save to an Image File", nullptr);
    add_item(file_menu, "print_cht1", "Print Current Chart", nullptr);
    QMenu* view_menu = add_menu("view_chrt", "View");
    add_item(view_menu, "dp_airpt_chrt", "Departure Airport's Chart",
             &ChartWindow::show_departure_chart);
    add_item(view_menu, "dst_airpt_chrt", "Destination Airport's Chart",
             &ChartWindow::show_destination_chart);
    add_item(view_menu, "show_all_cfreq", "Show Current Airport's Frequencies",
             &ChartWindow::show_frequencies);
    add_item(view_menu, "show_hide_chart", "Show/Hide Chart Window", &ChartWindow::show_hide_chart);
    QMenu* options_menu = add_menu("op1", "Options");
    add_item(options_menu, "p_r_refresh", "Pause/Resume Current Chart's Refreshing",
             &ChartWindow::pause_resume_refreshing);
    add_item(options_menu, "kb_assign1", "Keyboard Assigments", nullptr);
    add_item(options_menu, "pref1", "Preferences", &ChartWindow::open_preferences);
    QMenu* about_menu = add_menu("abot2", "About");
    add_item(about_menu, "vlq_abot2", "Velquist v3.0", &ChartWindow::open_about);
}

void ChartWindow::open() {
    place_window();
    m_shown_on_top = settings::vb_true;
    m_current = m_departure;
    setWindowTitle(platform::to_qstring(m_current.icao + " Chart"));
    m_simulator_link = settings::vb_false;
    show();
    fit_outer_size();
    try {
        make_topmost();
        m_fsuipc.fsuipc_reset();
        simlink::FsuipcResult result = simlink::FsuipcResult::ok;
        m_simulator_link = m_fsuipc.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result)
                               ? settings::vb_true
                               : settings::vb_false;
        if (m_simulator_link) {
            m_run.settings.display.follow_aircraft = settings::vb_true;
        } else {
            platform::show_message(not_connected_message, platform::MessageIcon::Warning);
            m_fsuipc.fsuipc_close();
            m_simulator_link = settings::vb_false;
        }
        clear_surface();
        update_view_size();
        whole_world_box(m_view, m_current.latitude, m_current.longitude);
        Center_Airport(m_current.longitude, m_current.latitude);
        for (int step = 0; step < opening_zoom_steps; ++step) {
            Zoom_In(m_view);
            set_label(m_zoom_label, QString::fromStdString(zoom_label(m_view.zoom_rate)));
        }
        Set_View_Scale();
        resume();
    } catch (const std::exception&) {
        m_activity.close();
        apply_activity();
        hide();
        platform::show_message(cannot_open_message, platform::MessageIcon::Error);
        m_end_program();
        return;
    }
    m_opened = true;
    m_pos_size.start();
}

// The settings keep the outer geometry in twips. A window restored wholly outside every screen
// (a monitor was unplugged since) comes back onto the primary screen with its size. No window is
// larger than the desktop, as Windows keeps them: a damaged size would otherwise size the drawing
// bitmap, which is at least the window, as large as the window system allows.
void ChartWindow::place_window() {
    const settings::SettingsRecord& s = m_run.settings;
    QSize restored(platform::twips_to_pixels(s.chart_width, m_dpi),
                   platform::twips_to_pixels(s.chart_height, m_dpi));
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        restored = restored.boundedTo(primary->virtualGeometry().size());
    }
    const QRect outer(QPoint(platform::twips_to_pixels(s.chart_left, m_dpi),
                             platform::twips_to_pixels(s.chart_top, m_dpi)),
                      restored);
    QPoint top_left = outer.topLeft();
    const auto screens = QGuiApplication::screens();
    const bool on_a_screen =
        std::any_of(screens.begin(), screens.end(), [&outer](QScreen* screen_at) {
            return screen_at->availableGeometry().intersects(outer);
        });
    if (!on_a_screen && QGuiApplication::primaryScreen()) {
        top_left = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    }
    m_restored_outer = QRect(top_left, outer.size());
    move(top_left);
    resize(outer.size());
}

// Qt places a window by its frame but sizes it by its client area; once the window is shown and
// its frame known, the frame's share comes off so that the outer size is the one restored. A
// window manager may frame the window only a little after it is shown: until then the restore
// stays pending and the recorder waits for it.
void ChartWindow::fit_outer_size() {
    if (!m_restored_outer) {
        return;
    }
    const QRect outer = frameGeometry();
    const QSize frame_extra = outer.size() - size();
    if (frame_extra.width() > 0 || frame_extra.height() > 0) {
        if (outer != *m_restored_outer) {
            resize(m_restored_outer->size() - frame_extra);
            move(m_restored_outer->topLeft());
        }
        m_restored_outer.reset();
    }
}

// Without a frame by the recorder's first tick there is none to take off.
void ChartWindow::settle_restored_geometry() {
    fit_outer_size();
    m_restored_outer.reset();
}

// Through the window handle: changing the widget's flags would hide and show the window again,
// which moves it under some window managers and always sends it a resize.
void ChartWindow::set_stays_on_top(bool on) {
    const Qt::WindowFlags flags =
        on ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
    if (flags == windowFlags()) {
        return;
    }
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) {
        handle->setFlags(flags);
    }
}

// Keeps the window above all others without moving or resizing it. Each refresh asks again; while
// one of the program's own message boxes is up the window stays where it is, or it would cover
// the box that the whole program waits for.
void ChartWindow::make_topmost() {
    set_stays_on_top(true);
    if (QApplication::activeModalWidget() == nullptr) {
        raise();
    }
}

void ChartWindow::send_to_bottom() {
    set_stays_on_top(false);
    lower();
}

// Only the normal geometry is kept: a minimised or maximised window's would come back as its
// normal one at the next opening.
void ChartWindow::record_geometry() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return;
    }
    settle_restored_geometry();
    const QRect outer = frameGeometry();
    settings::SettingsRecord& s = m_run.settings;
    s.chart_top = platform::pixels_to_twips(outer.top(), m_dpi);
    s.chart_left = platform::pixels_to_twips(outer.left(), m_dpi);
    s.chart_height = platform::pixels_to_twips(outer.height(), m_dpi);
    s.chart_width = platform::pixels_to_twips(outer.width(), m_dpi);
}

void ChartWindow::Center_Airport(double airpt_loc_x, double airpt_loc_y) {
    clear_surface();
    center_box(m_view, airpt_loc_x, airpt_loc_y);
    Set_View_Scale();
    draw_chart();
    resume();
}

void ChartWindow::Set_View_Scale() {
    m_scale = view_scale(m_view);
}

void ChartWindow::show_departure_chart() {
    switch_airport(m_departure);
}

void ChartWindow::show_destination_chart() {
    switch_airport(m_destination);
}

void ChartWindow::switch_airport(const airportdb::AirportRecord& airport) {
    if (!begin_command()) {
        return;
    }
    stop_following();
    m_current = airport;
    setWindowTitle(platform::to_qstring(m_current.icao + " Chart"));
    clear_surface();
    update_view_size();
    Center_Airport(m_current.longitude, m_current.latitude);
    resume();
}

void ChartWindow::center_on_current_airport() {
    if (!m_activity.refresher_on()) {
        return;
    }
    stop_following();
    Center_Airport(m_current.longitude, m_current.latitude);
}

void ChartWindow::zoom_in_command() {
    zoom(true);
}

void ChartWindow::zoom_out_command() {
    zoom(false);
}

// At a limit the box stays, but the chart is still redrawn.
void ChartWindow::zoom(bool in) {
    if (!begin_command()) {
        return;
    }
    clear_surface();
    if (in ? Zoom_In(m_view) : Zoom_Out(m_view)) {
        set_label(m_zoom_label, QString::fromStdString(zoom_label(m_view.zoom_rate)));
    }
    Set_View_Scale();
    draw_chart();
    resume();
}

void ChartWindow::load_airports_list() {
    m_to_airport_list = true;
    close();
}

// Also while paused: it only reads the current airport.
void ChartWindow::show_frequencies() {
    platform::show_message(frequencies_message(m_current), platform::MessageIcon::Information);
}

void ChartWindow::show_hide_chart() {
    if (m_shown_on_top) {
        m_shown_on_top = settings::vb_false;
        send_to_bottom();
    } else {
        m_shown_on_top = settings::vb_true;
        make_topmost();
    }
}

// KeyPress_Checker keeps running, so the pause key can resume; a busy chart stays busy.
void ChartWindow::pause_resume_refreshing() {
    m_activity.toggle_pause();
    apply_activity();
}

void ChartWindow::open_preferences() {
    open_dialog([this](std::function<void()> closed) {
        return new PreferencesWindow(this, m_run.program_folder, m_run.settings, std::move(closed));
    });
}

void ChartWindow::open_about() {
    open_dialog(
        [this](std::function<void()> closed) { return new AboutWindow(this, std::move(closed)); });
}

QWidget* ChartWindow::dialog() const {
    return m_dialog.data();
}

// Two dialogs at once could undo each other's changes to the one settings record, so a second
// dialog command only raises the open one. Closing the dialog resumes refreshing, unless the chart
// has closed meanwhile.
void ChartWindow::open_dialog(const std::function<ChartDialog*(std::function<void()>)>& make) {
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    if (m_activity.activity() == ChartActivity::closed) {
        return;
    }
    suspend();
    const QPointer<ChartWindow> chart(this);
    m_dialog = make([chart] {
        if (chart) {
            chart->resume();
        }
    });
    m_dialog->open_at_corner();
}

void ChartWindow::refresh_tick() {
    if (m_shown_on_top) {
        make_topmost();
    }
    if (m_simulator_link) {
        const LiveReading reading = read_live_values(
            m_fsuipc, m_aircraft, m_run.settings.display.altimeter_units, m_current);
        if (reading.altimeter_label) {
            set_label(m_altimeter_label, platform::to_qstring(*reading.altimeter_label));
        }
        if (reading.runway_label) {
            set_label(m_runway_label, platform::to_qstring(*reading.runway_label));
        }
        if (reading.failed()) {
            lose_simulator_link();
            return;
        }
    }
    if (m_run.settings.display.follow_aircraft && m_simulator_link) {
        Center_Airport(m_aircraft.longitude, m_aircraft.latitude);
        return;
    }
    clear_surface();
    draw_chart();
}

// The timers stop and the link closes before the warning: its event loop would otherwise run
// further ticks, and key polls, under it. The window may be closed or minimised meanwhile, and then
// stays stopped.
void ChartWindow::lose_simulator_link() {
    suspend();
    m_fsuipc.fsuipc_close();
    m_simulator_link = settings::vb_false;
    const QPointer<ChartWindow> alive(this);
    platform::show_message(receive_error_message, platform::MessageIcon::Warning);
    if (alive) {
        resume();
    }
}

// Only the primary button centres; following is left as it is, so while following the next
// refresh moves the chart back to the aircraft.
void ChartWindow::chart_clicked(Qt::MouseButton button, QPointF position) {
    if (button != Qt::LeftButton || !m_activity.refresher_on()) {
        return;
    }
    const BoxPoint p =
        pointer_to_box(m_scale, position.x(), position.y(), m_area->width(), m_area->height());
    Center_Airport(p.lon, p.lat);
}

void ChartWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    window_resized();
}

void ChartWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        window_resized();
    }
}

// Nothing is redrawn here; the next refresh draws at the new size. While minimised the refresh
// stays off until the window is restored; a paused chart stays paused. Before the opening
// sequence has set the view up there is nothing to refresh.
void ChartWindow::window_resized() {
    if (!m_opened) {
        return;
    }
    const bool minimised = windowState() & Qt::WindowMinimized;
    m_activity.set_minimised(minimised);
    if (!minimised) {
        update_view_size();
    }
    apply_activity();
}

void ChartWindow::update_view_size() {
    const QSize outer = frameGeometry().size();
    m_view.view_width_px = outer.width();
    m_view.view_height_px = outer.height();
    const QSize needed(std::max({min_surface_width, outer.width(), m_surface.width()}),
                       std::max({min_surface_height, outer.height(), m_surface.height()}));
    if (needed != m_surface.size()) {
        QImage larger(needed, QImage::Format_RGB32);
        larger.fill(Qt::white);
        QPainter(&larger).drawImage(0, 0, m_surface);
        m_surface = std::move(larger);
    }
}

void ChartWindow::clear_surface() {
    platform::QPainterCanvas(m_surface, font()).clear();
    m_area->update();
}

void ChartWindow::draw_chart() {
    {
        platform::QPainterCanvas canvas(m_surface, font());
        Draw_Chart({canvas, To_Screen_Point, m_view.view_width_px}, m_view, m_current,
                   m_run.settings.display, m_run.magvar_grid);
        Draw_Aircraft(canvas, m_view, m_aircraft, m_simulator_link != settings::vb_false);
    }
    m_area->update();
}

bool ChartWindow::begin_command() {
    if (!m_activity.begin_command()) {
        return false;
    }
    apply_activity();
    return true;
}

void ChartWindow::suspend() {
    m_activity.suspend();
    apply_activity();
}

void ChartWindow::resume() {
    m_activity.resume();
    apply_activity();
}

// The timers and the pause label follow the activity; a timer already running keeps its beat.
void ChartWindow::apply_activity() {
    auto run = [](QTimer& timer, bool on) {
        if (!on) {
            timer.stop();
        } else if (!timer.isActive()) {
            timer.start();
        }
    };
    run(m_refresher, m_activity.refresher_on());
    run(m_key_checker, m_activity.key_checker_on());
    const bool paused = m_activity.pause_label_shown();
    if (paused == m_pause_label->text().isEmpty()) {
        m_pause_label->setAutoFillBackground(paused);
        set_label(m_pause_label, paused ? QStringLiteral("PAUSED REFRESHING") : QString());
    }
}

void ChartWindow::stop_following() {
    m_run.settings.display.follow_aircraft = settings::vb_false;
}

void ChartWindow::set_label(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
    label->repaint();
}

// The place is recorded once more, so a move just before closing is kept too. The dialog closes
// first and finds the chart closed, so it starts nothing.
void ChartWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_activity.activity() == ChartActivity::closed) {
        return;
    }
    if (m_opened) {
        record_geometry();
    }
    m_activity.close();
    apply_activity();
    m_pos_size.stop();
    if (m_dialog) {
        m_dialog->close();
    }
    m_fsuipc.fsuipc_close();
    m_simulator_link = settings::vb_false;
    save_settings_at_close(m_run.program_folder, m_run.settings);
    if (m_to_airport_list && m_open_airport_list) {
        m_open_airport_list();
    } else {
        m_end_program();
    }
}

ChartWindow* open_chart_window(ChartRun run, airportdb::AirportRecord departure,
                               airportdb::AirportRecord destination, simlink::FsuipcClient& fsuipc,
                               std::function<void()> end_program,
                               std::function<void()> open_airport_list) {
    auto* window = new ChartWindow(std::move(run), std::move(departure), std::move(destination),
                                   fsuipc, std::move(end_program), std::move(open_airport_list));
    window->open();
    return window;
}

} // namespace velquist::chart
