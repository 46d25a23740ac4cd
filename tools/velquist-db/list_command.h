// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace velquist::tools {

// `list [--program-folder DIR]`: the picker's lines (icao, " - ", name) of the database, one per
// record in file order. When the command runs, `exit_code` receives its status.
void add_list_command(CLI::App& app, int& exit_code);

// 0, or exit_no_database, or exit_damaged_database after printing the lines before the damage.
int run_list_command(const std::string& program_folder, std::FILE* out, std::FILE* err);

} // namespace velquist::tools
