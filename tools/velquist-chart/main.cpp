// SPDX-License-Identifier: GPL-3.0-or-later
// velquist-chart: an airport's chart from the database as a picture or a PDF page, drawn by the
// chart window's renderer, without a display.
#include "base/version.h"
#include "chart_command.h"
#include "exit_codes.h"
#include "platform/ui_font.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
#ifndef _WIN32
    // Drawing text needs a font database, which needs an application; no display is needed. On
    // Windows the offscreen platform finds no fonts, and the system's own platform needs none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    QGuiApplication gui(argc, argv);
    velquist::platform::use_platform_ui_font();
    CLI::App app{"Draws an airport of the Velquist database (world_airports.dat) as a chart.",
                 "velquist-chart"};
    app.set_version_flag("--version", velquist::base::version_line("velquist-chart"));
    velquist::tools::ChartCommandOptions options;
    int exit_code = velquist::tools::exit_ok;
    velquist::tools::add_chart_options(app, options, exit_code);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : velquist::tools::exit_usage;
    }
    return exit_code;
}
