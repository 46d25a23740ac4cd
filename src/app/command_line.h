// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/startup.h"

#include <optional>

namespace velquist::app {

struct CommandLine {
    // --departure ICAO [--destination ICAO]; the destination defaults to the departure.
    std::optional<ChartRequest> chart;
    // Set when the program ends here: after --help or --version (0) or a wrong command line, which
    // has been reported.
    std::optional<int> exit_code;
};

CommandLine parse_command_line(int argc, const char* const* argv);

} // namespace velquist::app
