// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"
#include "session/app_state.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
#if defined(__unix__) && !defined(__APPLE__)
    const bool has_display =
        std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
    if (!has_display) {
        std::fputs("Velquist: no graphical display found (DISPLAY is not set).\n", stderr);
        return 2;
    }
#endif
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    velquist::session::AppState state;
    velquist::app::Startup startup(state, [] { QApplication::exit(0); });
    startup.begin();
    return QApplication::exec();
}
