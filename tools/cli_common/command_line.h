// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

namespace velquist::tools {

// Parses the command line, which runs the chosen command's callback, and gives the exit code that
// callback left in `exit_code`. --help and --version exit with exit_ok, a command line the parser
// rejects with exit_usage, each after the parser has printed its message.
int parse_and_run(CLI::App& app, int argc, char** argv, const int& exit_code);

} // namespace velquist::tools
