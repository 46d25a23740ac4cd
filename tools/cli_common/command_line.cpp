// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_common/command_line.h"

#include "cli_common/exit_codes.h"

namespace velquist::tools {

int parse_and_run(CLI::App& app, int argc, char** argv, const int& exit_code) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        // CLI11 gives --help and --version code 0; its various error codes are all folded into
        // exit_usage.
        return code == 0 ? exit_ok : exit_usage;
    }
    // Read only after the parse, because the callback sets it through the caller's variable.
    return exit_code;
}

} // namespace velquist::tools
