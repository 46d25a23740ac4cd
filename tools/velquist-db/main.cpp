// SPDX-License-Identifier: GPL-3.0-or-later
// velquist-db: the airport database without a window. Each command lives in its own file and
// registers itself on the application with add_<name>_command.
#include "base/version.h"
#include "dump_command.h"
#include "exit_codes.h"
#include "list_command.h"
#include "scan_command.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"The Velquist airport database (world_airports.dat) without a window.",
                 "velquist-db"};
    app.set_version_flag("--version", velquist::base::version_line("velquist-db"));
    app.require_subcommand(1);
    int exit_code = velquist::tools::exit_ok;
    velquist::tools::add_list_command(app, exit_code);
    velquist::tools::add_dump_command(app, exit_code);
    velquist::tools::add_scan_command(app, exit_code);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : velquist::tools::exit_usage;
    }
    return exit_code;
}
