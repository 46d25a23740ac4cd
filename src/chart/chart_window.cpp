// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_window.h"

#include "chart/aircraft_symbol.h"
#include "chart/bounds_canvas.h"
#include "chart/chart_dialog.h"
#include "chart/chart_renderer.h"
#include "chart/clear_renderer.h"
#include "chart/click_filter.h"
#include "chart/live_refresh.h"
#include "chart/main_keyboard_zoom.h"
#include "chart/proportional_view.h"
#include "chart/settings_at_close.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/qpainter_canvas.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "settings/settings_record.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace velquist::chart {

namespace {

// Three timers drive the window. The refresher re-reads the simulator and redraws once a second,
// the key checker runs the key poll, and the third records the window's place twice a second. The
// first two are started and stopped by apply_activity; the third runs from the end of open() until
// closeEvent.
constexpr int refresher_interval_ms = 1000;
constexpr int key_checker_interval_ms = 1;
constexpr int pos_size_interval_ms = 500;
constexpr int opening_zoom_steps = 36;
// A floor for the bitmap only; the window itself may be smaller.
constexpr int min_surface_width = 800;
constexpr int min_surface_height = 600;
// A twip is 1/1440 inch, so at 96 dots per inch 255 twips give a button 17 pixels square.
constexpr int button_size_twips = 255;

constexpr char not_connected_message[] =
    "This program couldn't connect to the FS2002. Anyway this program will still display the "
    "currently airport's chart.";
constexpr char receive_error_message[] =
    "Error while receiving data from FSUIPC. Anyway this program will still display the "
    "currently airport's chart.";
constexpr char link_up_text[] = "Simulator: connected";
constexpr char link_down_text[] = "Simulator: not connected, retrying";
constexpr char wine_bridge_log_name[] = "velquist-wine-bridge.log";
constexpr char cannot_open_message[] =
    "Your Microsoft Windows Version doesn't support the current API used by this program. The "
    "program will shutdown.";

} // namespace

// The client area: shows the persistent bitmap from its top-left corner and reports the
// pointer's presses (a double click as one), moves, releases and wheel turns, and its own new
// sizes.
class ChartArea : public QWidget {
public:
    struct Events {
        std::function<void(Qt::MouseButton, QPointF)> pressed;
        std::function<void(QPointF)> moved;
        std::function<void(Qt::MouseButton, QPointF)> released;
        std::function<void(QPoint angle_delta, QPointF)> wheeled;
        std::function<void()> resized;
    };

    ChartArea(const QImage& surface, Events events)
        : m_surface(surface)
        , m_pointer(std::move(events))
        , m_clicks(QGuiApplication::styleHints()->mouseDoubleClickInterval(),
                   QGuiApplication::styleHints()->mouseDoubleClickDistance()) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // Only what changed is repainted: a tick that moves just the aircraft asks for its two boxes.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& part : event->region()) {
            painter.drawImage(part.topLeft(), m_surface, part);
        }
    }
    // A label over the chart keeps its presses, as a label does: they reach the area only
    // because a label ignores them.
    void mousePressEvent(QMouseEvent* event) override {
        if (childAt(event->position().toPoint()) != nullptr) {
            return;
        }
        if (event->button() == Qt::LeftButton &&
            !m_clicks.new_click(static_cast<std::int64_t>(event->timestamp()),
                                event->position().toPoint().x(), event->position().toPoint().y())) {
            return;
        }
        m_pointer.pressed(event->button(), event->position());
    }
    // Its second press has been seen already; the widget's default would take this for another.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent* event) override { m_pointer.moved(event->position()); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        m_pointer.released(event->button(), event->position());
    }
    void wheelEvent(QWheelEvent* event) override {
        m_pointer.wheeled(event->angleDelta(), event->position());
    }
    void resizeEvent(QResizeEvent*) override { m_pointer.resized(); }

private:
    const QImage& m_surface;
    Events m_pointer;
    ClickFilter m_clicks;
};

ChartWindow::ChartWindow(ChartRun run, airportdb::AirportRecord departure,
                         airportdb::AirportRecord destination, simlink::SimLink& link,
                         std::function<void()> end_program, std::function<void()> open_airport_list)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint)
    , m_run(std::move(run))
    , m_departure(std::move(departure))
    , m_destination(std::move(destination))
    , m_current(m_departure)
    , m_link(link)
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

    m_area = new ChartArea(
        m_surface, {[this](Qt::MouseButton button, QPointF at) { chart_pressed(button, at); },
                    [this](QPointF at) { pointer_moved(at); },
                    [this](Qt::MouseButton button, QPointF at) { chart_released(button, at); },
                    [this](QPoint angle_delta, QPointF at) { wheel_turned(angle_delta, at); },
                    [this] {
                        Set_View_Scale();
                    }});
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
    m_link_label = add_label("link_status_label", link_down_text, 120);
    m_link_label->move(twips(1800), twips(120));
    QFont bold = m_pause_label->font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    m_pause_label->setFont(bold);
    QPalette dark_red = m_pause_label->palette();
    dark_red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_pause_label->setPalette(dark_red);
    m_pause_label->setAutoFillBackground(true);
    m_pause_label->adjustSize();
    m_following_label = new QLabel(m_area);
    m_following_label->setObjectName(QStringLiteral("following_label"));
    QFont following_font = m_following_label->font();
    following_font.setBold(true);
    m_following_label->setFont(following_font);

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

    build_menus();
}

void ChartWindow::open() {
    place_window();
    m_shown_on_top = settings::vb_true;
    m_current = m_departure;
    setWindowTitle(platform::to_qstring(m_current.icao + " Chart"));
    m_simulator_link = settings::vb_false;
    show();
    fit_outer_size();
    make_topmost();
    start_wine_bridge();
    // The link answers on its own thread; each event is handed to this window's thread, and
    // dropped with the window when it has gone by then.
    m_link_session = m_link.start([this](const simlink::LinkEvent& event) {
        QMetaObject::invokeMethod(
            this, [this, event] { link_event(event); }, Qt::QueuedConnection);
    });
    update_view_size();
    whole_world_box(m_view, {m_current.latitude, m_current.longitude});
    Center_Airport(m_current.longitude, m_current.latitude);
    for (int step = 0; step < opening_zoom_steps; ++step) {
        Zoom_In(m_view);
        set_label(m_zoom_label, QString::fromStdString(zoom_label(m_view.zoom_rate)));
    }
    Set_View_Scale();
    resume();
    m_opened = true;
    m_pos_size.start();
}

void ChartWindow::Center_Airport(double airpt_loc_x, double airpt_loc_y) {
    center_box(m_view, airpt_loc_x, airpt_loc_y);
    Set_View_Scale();
    draw_chart();
    resume();
}

// The Clear chart maps its wider or narrower box onto the client area itself, so the pointer
// lands where the drawing is, and the scale follows the area's size; the Classic box maps onto
// the client area whatever its size.
void ChartWindow::Set_View_Scale() {
    m_scale = view_scale(
        clear_style() ? proportional_view(m_view, m_area->width(), m_area->height()) : m_view);
}

bool ChartWindow::clear_style() const {
    return m_run.preferences.chart_style == settings::ChartStyle::Clear;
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
    m_picture_key.reset();
    setWindowTitle(platform::to_qstring(m_current.icao + " Chart"));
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
    if (in ? Zoom_In(m_view) : Zoom_Out(m_view)) {
        set_label(m_zoom_label, QString::fromStdString(zoom_label(m_view.zoom_rate)));
    }
    Set_View_Scale();
    draw_chart();
    resume();
}

// The read goes to the link and the tick ends when its values come back; a tick that finds the
// read before still with the link (a simulator that hangs) skips its own and draws what it has.
void ChartWindow::refresh_tick() {
    if (m_shown_on_top) {
        make_topmost();
    }
    check_wine_bridge();
    if (m_simulator_link && !m_read_pending) {
        m_read_pending = true;
        m_link_session->read_values();
        return;
    }
    finish_refresh();
}

void ChartWindow::finish_refresh() {
    if (m_run.settings.display.follow_aircraft && m_simulator_link) {
        Center_Airport(m_aircraft.longitude, m_aircraft.latitude);
        return;
    }
    draw_chart(Repaint::what_moved);
}

void ChartWindow::link_event(const simlink::LinkEvent& event) {
    if (m_activity.activity() == ChartActivity::closed) {
        return;
    }
    switch (event.kind) {
    case simlink::LinkEventKind::connected:
        link_connected();
        break;
    case simlink::LinkEventKind::not_connected:
        lose_simulator_link(not_connected_message);
        break;
    case simlink::LinkEventKind::values:
        m_read_pending = false;
        take_values(event.values);
        // Values that come back while a command, a dialog or the pause holds the refresh off
        // are kept for the next drawing.
        if (m_activity.refresher_on()) {
            finish_refresh();
        }
        break;
    case simlink::LinkEventKind::lost:
        m_read_pending = false;
        take_values(event.values);
        lose_simulator_link(receive_error_message);
        break;
    case simlink::LinkEventKind::unavailable:
        link_unavailable();
        break;
    }
}

void ChartWindow::take_values(const simlink::RawLiveValues& values) {
    const LiveReading reading =
        take_live_values(values, m_aircraft, m_run.settings.display.altimeter_units, m_current);
    if (reading.altimeter_label) {
        set_label(m_altimeter_label, platform::to_qstring(*reading.altimeter_label));
    }
    if (reading.runway_label) {
        set_label(m_runway_label, platform::to_qstring(*reading.runway_label));
    }
}

// Only the chart's first connection switches following on, as a connected opening does; a
// link that comes back keeps what the pilot chose meanwhile.
void ChartWindow::link_connected() {
    m_simulator_link = settings::vb_true;
    if (!m_ever_connected) {
        m_ever_connected = true;
        m_run.settings.display.follow_aircraft = settings::vb_true;
    }
    show_link_status();
}

// A link that was up takes its aircraft and values off the chart at once, before the warning.
void ChartWindow::lose_simulator_link(const char* warning) {
    const bool was_up = m_simulator_link != settings::vb_false;
    m_simulator_link = settings::vb_false;
    set_label(m_altimeter_label, QString::fromLatin1(no_link_altimeter_label));
    set_label(m_runway_label, QString::fromLatin1(no_link_runway_label));
    show_link_status();
    if (was_up) {
        draw_chart();
    }
    show_chart_message(warning, platform::MessageIcon::Warning);
}

// The host cannot give the link's calls at all: the program cannot do what it is for.
void ChartWindow::link_unavailable() {
    m_link_session.reset();
    m_activity.close();
    apply_activity();
    m_pos_size.stop();
    hide();
    platform::show_message(cannot_open_message, platform::MessageIcon::Error);
    m_end_program();
}

void ChartWindow::show_link_status() {
    set_label(m_link_label, QString::fromLatin1(m_simulator_link ? link_up_text : link_down_text));
}

// A simulator inside a Wine prefix is reached through the bridge, which the chart starts itself
// so that no terminal is needed; the link finds its sockets by its own retries.
void ChartWindow::start_wine_bridge() {
    if (m_run.wine_bridge_launcher.empty()) {
        return;
    }
    const std::optional<std::filesystem::path> prefix =
        simlink::wine_prefix_of(platform::resolve_path(m_run.settings.fs_path));
    if (!prefix) {
        return;
    }
    m_wine_bridge_log = platform::join_path(m_run.program_folder, wine_bridge_log_name);
    m_wine_bridge = simlink::WineBridgeStart::start(m_run.wine_bridge_launcher, *prefix,
                                                    platform::resolve_path(m_wine_bridge_log));
}

// A bridge that already served this user is the one used; one that could not start is said once.
void ChartWindow::check_wine_bridge() {
    if (!m_wine_bridge) {
        return;
    }
    const simlink::WineBridgeState state = m_wine_bridge->state();
    if (state == simlink::WineBridgeState::running) {
        return;
    }
    m_wine_bridge.reset();
    if (state == simlink::WineBridgeState::failed) {
        show_chart_message("Velquist could not start its bridge to FS2002 under Wine. What the "
                           "bridge said is in " +
                               platform::shown_path(m_wine_bridge_log) + ".",
                           platform::MessageIcon::Warning);
    }
}

void ChartWindow::reconnect_now() {
    if (m_link_session) {
        m_link_session->reconnect_now();
    }
}

// A message box runs an event loop, which would run ticks and key polls under it: the timers stop
// for it and then run as before. A window closed meanwhile stays stopped.
void ChartWindow::show_chart_message(std::string_view text, platform::MessageIcon icon) {
    const ChartActivityState before = m_activity.hold_for_message();
    apply_activity();
    const QPointer<ChartWindow> alive(this);
    platform::show_message(text, icon);
    if (alive) {
        m_activity.give_back(before);
        apply_activity();
    }
}

// Only the primary button centres or drags; following is left as it is, so while following the
// next refresh moves the chart back to the aircraft. A press becomes a click at its release when
// the pointer has not moved further than a drag starts: only then is it known not to be a drag.
void ChartWindow::chart_pressed(Qt::MouseButton button, QPointF position) {
    m_drag.reset();
    if (button != Qt::LeftButton || !m_activity.refresher_on()) {
        return;
    }
    m_drag = Drag{position, m_scale, false};
}

void ChartWindow::pointer_moved(QPointF position) {
    if (!m_drag || !m_activity.refresher_on()) {
        return;
    }
    const QPointF moved = position - m_drag->from;
    if (!m_drag->panning && moved.manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    m_drag->panning = true;
    // The point first pressed follows the pointer.
    const ViewScale& s = m_drag->scale;
    const BoxPoint centre =
        pointer_to_box(s, m_area->width() / 2.0 - moved.x(), m_area->height() / 2.0 - moved.y(),
                       m_area->width(), m_area->height());
    Center_Airport(centre.lon, centre.lat);
}

void ChartWindow::chart_released(Qt::MouseButton button, QPointF position) {
    if (button != Qt::LeftButton || !m_drag) {
        return;
    }
    const bool click = !m_drag->panning;
    m_drag.reset();
    if (!click || !m_activity.refresher_on()) {
        return;
    }
    const BoxPoint p =
        pointer_to_box(m_scale, position.x(), position.y(), m_area->width(), m_area->height());
    Center_Airport(p.lon, p.lat);
}

// One zoom step a notch, the point under the pointer staying under it; a touchpad's smaller
// steps add up to notches.
void ChartWindow::wheel_turned(QPoint angle_delta, QPointF position) {
    constexpr int notch = 120;
    m_wheel_rest += angle_delta.y();
    const int notches = m_wheel_rest / notch;
    m_wheel_rest -= notches * notch;
    if (notches == 0 || !begin_command()) {
        return;
    }
    const BoxPoint p =
        pointer_to_box(m_scale, position.x(), position.y(), m_area->width(), m_area->height());
    for (int i = 0; i < std::abs(notches); ++i) {
        if (zoom_about(m_view, p.lon, p.lat, notches > 0)) {
            set_label(m_zoom_label, QString::fromStdString(zoom_label(m_view.zoom_rate)));
        }
    }
    Set_View_Scale();
    draw_chart();
    resume();
}

// The keypad's + and - reach the chart through the key poll; the main keyboard's only here.
void ChartWindow::keyPressEvent(QKeyEvent* event) {
    if (!(event->modifiers() & Qt::KeypadModifier)) {
        if (const auto step = main_keyboard_zoom(event->text().toStdString(), m_run.settings)) {
            zoom(*step == ZoomKey::in);
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void ChartWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    window_resized();
}

// Minimising and restoring are reported as a state change and need not bring a resize, so both
// events lead to window_resized.
void ChartWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        window_resized();
    }
}

// Nothing is redrawn here; the next refresh draws at the new size. Before the opening sequence has
// set the view up there is nothing to refresh.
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

// The view takes the outer size, frame included, while the bitmap only ever grows. From 800 x 600,
// an outer size of 1000 x 500 gives a bitmap of 1000 x 600, and shrinking the window to 700 x 500
// leaves it so.
void ChartWindow::update_view_size() {
    const QSize outer = frameGeometry().size();
    m_view.view_width_px = outer.width();
    m_view.view_height_px = outer.height();
    const QSize needed(std::max({min_surface_width, outer.width(), m_surface.width()}),
                       std::max({min_surface_height, outer.height(), m_surface.height()}));
    if (needed != m_surface.size()) {
        QImage larger(needed, QImage::Format_RGB32);
        larger.fill(Qt::white);
        // The temporary painter ends with this statement, so it no longer holds the image when
        // that is moved on the next line. Copying the old picture keeps the chart visible until
        // the next drawing.
        QPainter(&larger).drawImage(0, 0, m_surface);
        m_surface = std::move(larger);
    }
}

// The airport's drawing is kept as a picture and painted again only when what it shows has
// changed. A command draws the whole surface from it; a refresh that finds the picture still good
// takes the aircraft off the surface (the picture's pixels back where it was drawn) and draws it
// where it is now, and only that part of the client area is repainted. The Clear chart fits the
// client area, so its size is part of the picture, and its labels and scale keep out of the
// aircraft's way: when the aircraft takes other places from the labels, they are placed again and
// the picture painted again only where they moved; when it covers another of the scale's corners,
// the picture is painted again whole.
void ChartWindow::draw_chart(Repaint repaint) {
    // The style may have changed in the preferences since the scale was last set.
    Set_View_Scale();
    const AircraftState* aircraft = m_simulator_link != settings::vb_false ? &m_aircraft : nullptr;
    const bool clear = clear_style();
    const PictureKey key{m_view, m_surface.size(), m_run.settings.display,
                         m_run.preferences.chart_style, clear ? m_area->size() : QSize()};
    const std::optional<QRegion> mended = keep_picture(key, aircraft);
    if (!mended || repaint == Repaint::whole) {
        if (!mended) {
            paint_picture(key, aircraft);
        }
        std::copy_n(m_picture.constBits(), m_picture.sizeInBytes(), m_surface.bits());
        m_overlay = draw_overlay(aircraft);
        m_area->update();
    } else {
        QRegion changed = *mended;
        if (m_overlay) {
            changed += *m_overlay;
        }
        for (const QRect& part : changed) {
            copy_from_picture(part);
        }
        m_overlay = draw_overlay(aircraft);
        if (m_overlay) {
            changed += *m_overlay;
        }
        if (!changed.isEmpty()) {
            m_area->update(changed);
        }
    }
    show_following();
}

// 32-bit pixels, as the surface and the picture both have.
void ChartWindow::copy_from_picture(const QRect& part) {
    const auto left_bytes = static_cast<std::ptrdiff_t>(part.left()) * 4;
    const auto row_bytes = static_cast<std::size_t>(part.width()) * 4;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        std::memcpy(m_surface.scanLine(y) + left_bytes, m_picture.constScanLine(y) + left_bytes,
                    row_bytes);
    }
}

std::optional<QRegion> ChartWindow::keep_picture(const PictureKey& key,
                                                 const AircraftState* aircraft) {
    if (!m_picture_key || !(*m_picture_key == key)) {
        return std::nullopt;
    }
    if (!clear_style() || (m_clear_layout && clear_aircraft_takes(*m_clear_layout, aircraft) ==
                                                 m_clear_layout->taken)) {
        return QRegion();
    }
    if (!m_clear_layout) {
        return std::nullopt;
    }
    const std::optional<std::vector<platform::PixelBox>> moved =
        Move_Clear_Labels(*m_clear_layout, aircraft);
    if (!moved) {
        return std::nullopt;
    }
    QRegion mended;
    if (moved->empty()) {
        return mended;
    }
    platform::QPainterCanvas canvas(m_picture, font(), &m_stamps);
    for (const platform::PixelBox& box : *moved) {
        const QRect part = QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)) &
                           m_picture.rect();
        if (!part.isEmpty()) {
            Redraw_Clear_Airport(canvas, *m_clear_layout,
                                 {part.left(), part.top(), part.right() + 1, part.bottom() + 1});
            mended += part;
        }
    }
    return mended;
}

void ChartWindow::paint_picture(const PictureKey& key, const AircraftState* aircraft) {
    if (m_picture.size() != m_surface.size()) {
        m_picture = QImage(m_surface.size(), m_surface.format());
    }
    platform::QPainterCanvas canvas(m_picture, font(), &m_stamps);
    canvas.clear();
    m_clear_layout.reset();
    if (clear_style()) {
        m_clear_layout = Draw_Clear_Airport(
            canvas, m_view, m_area->width(), m_area->height(), m_current, m_run.settings.display,
            m_run.magvar_grid, aircraft, following() ? KeepShapes::no : KeepShapes::yes);
    } else {
        Draw_Chart({canvas, To_Screen_Point, m_view.view_width_px}, m_view, m_current,
                   m_run.settings.display, m_run.magvar_grid);
    }
    m_picture_key = key;
}

std::optional<QRect> ChartWindow::draw_overlay(const AircraftState* aircraft) {
    platform::QPainterCanvas surface(m_surface, font(), &m_stamps);
    BoundsCanvas canvas(surface);
    if (m_clear_layout) {
        if (aircraft) {
            Draw_Clear_Aircraft(canvas, *m_clear_layout, *aircraft);
        }
    } else {
        Draw_Aircraft(canvas, m_view, m_aircraft, aircraft != nullptr);
    }
    const QRect whole = m_surface.rect();
    if (canvas.whole()) {
        return whole;
    }
    if (!canvas.bounds()) {
        return std::nullopt;
    }
    const platform::PixelBox& b = *canvas.bounds();
    const QRect painted = QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1)) & whole;
    return painted.isEmpty() ? std::nullopt : std::optional(painted);
}

// The refresh keeps the aircraft in the middle, moving the view each time.
bool ChartWindow::following() const {
    return m_simulator_link && m_run.settings.display.follow_aircraft;
}

// "Following" while the refresh keeps the aircraft in the middle.
void ChartWindow::show_following() {
    if (following() == m_following_label->text().isEmpty()) {
        set_label(m_following_label, following() ? QStringLiteral("Following") : QString());
        m_following_label->move(m_zoom_label->geometry().right() + 12, m_zoom_label->y());
    }
}

// A true result obliges the caller to end with resume(), or both timers stay off. On false nothing
// has changed and the caller must simply return.
bool ChartWindow::begin_command() {
    if (!m_activity.begin_command()) {
        return false;
    }
    apply_activity();
    return true;
}

// A change to m_activity takes effect only through apply_activity, so the two calls belong
// together wherever the activity is changed.
void ChartWindow::suspend() {
    m_activity.suspend();
    apply_activity();
}

void ChartWindow::dialog_closed() {
    m_activity.close_dialog();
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
    run(m_key_checker, m_activity.key_checker_on() && m_key_waker == nullptr);
    if (m_key_waker) {
        m_key_waker->setEnabled(m_activity.key_checker_on());
    }
    const bool paused = m_activity.pause_label_shown();
    if (paused == m_pause_label->text().isEmpty()) {
        m_pause_label->setAutoFillBackground(paused);
        set_label(m_pause_label, paused ? QStringLiteral("PAUSED REFRESHING") : QString());
    }
}

void ChartWindow::switch_following() {
    if (!m_simulator_link) {
        return;
    }
    // Any flag that is not 0 follows (a file may hold 1), so any such flag is what the key ends.
    std::int16_t& follow = m_run.settings.display.follow_aircraft;
    follow = follow != settings::vb_false ? settings::vb_false : settings::vb_true;
}

void ChartWindow::set_key_poll(std::function<void()> poll, int wake_descriptor) {
    if (wake_descriptor < 0) {
        connect(&m_key_checker, &QTimer::timeout, this, std::move(poll));
        return;
    }
    m_key_waker =
        new QSocketNotifier(static_cast<qintptr>(wake_descriptor), QSocketNotifier::Read, this);
    m_key_waker->setObjectName(QStringLiteral("KeyPress_Waker"));
    connect(m_key_waker, &QSocketNotifier::activated, this, std::move(poll));
    apply_activity();
}

void ChartWindow::stop_following() {
    m_run.settings.display.follow_aircraft = settings::vb_false;
}

// No layout manages these labels, so each must be resized to its new text or a longer one would be
// cut off.
void ChartWindow::set_label(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
    label->repaint();
}

// The place is recorded once more, so a move just before closing is kept too; while the restore is
// still pending the settings hold the place restored. The dialog closes first and finds the chart
// closed, so it starts nothing.
void ChartWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_activity.activity() == ChartActivity::closed) {
        return;
    }
    if (m_opened && !m_restored_outer) {
        record_geometry();
    }
    m_activity.close();
    apply_activity();
    m_pos_size.stop();
    if (m_dialog) {
        m_dialog->close();
    }
    m_link_session.reset();
    m_wine_bridge.reset();
    m_simulator_link = settings::vb_false;
    save_settings_at_close(m_run.program_folder, m_run.settings);
    if (m_to_airport_list && m_open_airport_list) {
        m_open_airport_list();
    } else {
        m_end_program();
    }
}

ChartWindow* open_chart_window(ChartRun run, airportdb::AirportRecord departure,
                               airportdb::AirportRecord destination, simlink::SimLink& link,
                               std::function<void()> end_program,
                               std::function<void()> open_airport_list) {
    auto* window = new ChartWindow(std::move(run), std::move(departure), std::move(destination),
                                   link, std::move(end_program), std::move(open_airport_list));
    window->open();
    return window;
}

} // namespace velquist::chart
