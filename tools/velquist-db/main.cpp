// SPDX-License-Identifier: GPL-3.0-or-later
// velquist-db: the airport database without a window. Each command lives in its own file and
// registers itself on the application with add_<name>_command.
#include "base/version.h"
#include "cli_common/command_line.h"
#include "cli_common/exit_codes.h"
#include "velquist-db/dump_command.h"
#include "velquist-db/list_command.h"
#include "velquist-db/scan_command.h"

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
    return velquist::tools::parse_and_run(app, argc, argv, exit_code);
}
