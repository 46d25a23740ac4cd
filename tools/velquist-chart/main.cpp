// SPDX-License-Identifier: GPL-3.0-or-later
// velquist-chart: an airport's chart from the database as a picture or a PDF page, drawn by the
// chart window's renderer, without a display.
#include "base/version.h"
#include "cli_common/command_line.h"
#include "cli_common/exit_codes.h"
#include "platform/ui_font.h"
#include "velquist-chart/chart_command.h"

#include <QFont>
#include <QGuiApplication>

int main(int argc, char** argv) {
#ifndef _WIN32
    // Drawing text needs a font database, which needs an application; no display is needed. On
    // Windows the offscreen platform finds no fonts, and the system's own platform needs none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    // Qt sees the program's name alone: it would take options of its own, "--style" among them,
    // out of the command line before ours are read.
    int qt_argc = 1;
    QGuiApplication gui(qt_argc, argv);
    if (const QString family = velquist::platform::platform_ui_font_family(); !family.isEmpty()) {
        QFont font = QGuiApplication::font();
        font.setFamilies({family});
        QGuiApplication::setFont(font);
    }
    CLI::App app{"Draws an airport of the Velquist database (world_airports.dat) as a chart.",
                 "velquist-chart"};
    app.set_version_flag("--version", velquist::base::version_line("velquist-chart"));
    velquist::tools::ChartCommandOptions options;
    int exit_code = velquist::tools::exit_ok;
    velquist::tools::add_chart_options(app, options, exit_code);
    return velquist::tools::parse_and_run(app, argc, argv, exit_code);
}
