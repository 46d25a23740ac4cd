// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"
#include "app/startup.h"
#include "platform/ui_font.h"
#include "session/app_state.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <cstdlib>

namespace {

// Starts the program: it checks for a display, reads the command line, then hands control to the
// start-up object and the Qt event loop. The check comes first because QApplication aborts the
// process when it cannot reach a display.
bool has_display() {
#if defined(__unix__) && !defined(__APPLE__)
    // QT_QPA_PLATFORM counts too, since it can select a platform such as offscreen that needs no
    // display.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
           std::getenv("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    if (!has_display()) {
        // --help still answers without a display.
        if (const auto exit_code = velquist::app::parse_command_line(argc, argv).exit_code) {
            return *exit_code;
        }
        std::fputs("Velquist: no graphical display found (DISPLAY is not set).\n", stderr);
        return 2;
    }
    // Qt takes its own options (-platform, -display, ...) out of argv first.
    QApplication app(argc, argv);
    if (const QString family = velquist::platform::platform_ui_font_family(); !family.isEmpty()) {
        QFont font = QApplication::font();
        font.setFamilies({family});
        // QApplication's own, which also drops the platform's fonts for single kinds of widget
        // (item views), so that they take this family too.
        QApplication::setFont(font);
    }
    const velquist::app::CommandLine line = velquist::app::parse_command_line(argc, argv);
    if (line.exit_code) {
        return *line.exit_code;
    }
    app.setQuitOnLastWindowClosed(false);
    velquist::session::AppState state;
    velquist::app::Startup startup(state, [] { QApplication::exit(0); });
    if (line.chart) {
        startup.request_chart(*line.chart);
    }
    startup.begin();
    return QApplication::exec();
}
