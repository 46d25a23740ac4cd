// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "base/version.h"

#include <CLI/CLI.hpp>

namespace velquist::app {

// Turns the arguments into either a chart request or an exit code, and leaves both unset when the
// program was started without options. The parser reports through exceptions, so one handler
// covers help, version and wrong input alike.
CommandLine parse_command_line(int argc, const char* const* argv) {
    CLI::App app("Velquist: airport charts for Microsoft Flight Simulator 2002.\n"
                 "Without options it opens the airport picker; with --departure it opens the "
                 "chart straight away, once the settings file and the database exist.",
                 "velquist");
    app.set_version_flag("--version", base::version_line("Velquist"));
    std::string departure;
    std::string destination;
    CLI::Option* departure_option = app.add_option(
        "--departure", departure, "ICAO identifier of the departure airport, whose chart opens");
    // Given without --departure, this option is a parse error, so the code below never meets a
    // destination alone.
    app.add_option("--destination", destination,
                   "ICAO identifier of the destination airport (default: the departure)")
        ->needs(departure_option);
    CommandLine line;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Prints the help, version or error text and returns the code that belongs to it.
        line.exit_code = app.exit(error);
        return line;
    }
    if (!departure.empty()) {
        line.chart = ChartRequest{departure, destination.empty() ? departure : destination};
    }
    return line;
}

} // namespace velquist::app
