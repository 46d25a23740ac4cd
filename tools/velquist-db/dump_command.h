// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace velquist::tools {

// `dump [LINE-OR-ICAO] [--program-folder DIR]`: one record, or all of them, as JSON with every
// field. When the command runs, `exit_code` receives its status.
void add_dump_command(CLI::App& app, int& exit_code);

// With `key` empty, every listed record as a JSON array. Otherwise the record whose line text is
// `key`, or failing that whose ICAO identifier is `key` in any letter case, the last such record
// winning as in the picker, as one JSON object. 0, or exit_no_database, exit_damaged_database
// (a record that cannot be walked to or loaded), exit_no_match.
int run_dump_command(const std::string& program_folder, const std::string& key, std::FILE* out,
                     std::FILE* err);

} // namespace velquist::tools
