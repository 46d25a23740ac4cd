// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's place: restoring and recording its outer geometry, and its window order.
#include "chart/chart_window.h"
#include "chart/first_chart_window.h"
#include "platform/twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace velquist::chart {

// The settings keep the outer geometry in twips; while they still hold the first run's, the
// window has never been placed and opens at two thirds of the screen, centred. A window restored
// wholly outside every screen
// (a monitor was unplugged since) comes back onto the primary screen with its size. No window is
// larger than the desktop, as Windows keeps them: a damaged size would otherwise size the drawing
// bitmap, which is at least the window, as large as the window system allows.
void ChartWindow::place_window() {
    const settings::SettingsRecord& s = m_run.settings;
    const QScreen* primary_screen = QGuiApplication::primaryScreen();
    if (holds_first_run_geometry(s) && primary_screen) {
        const QRect available = primary_screen->availableGeometry();
        const ScreenRect first = first_chart_window(
            {available.left(), available.top(), available.width(), available.height()});
        m_restored_outer = QRect(first.left, first.top, first.width, first.height);
        move(m_restored_outer->topLeft());
        resize(m_restored_outer->size());
        return;
    }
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

} // namespace velquist::chart
