// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace velquist::tools {

// Exit statuses of `scan` besides exit_ok; option errors give exit_usage.
inline constexpr int exit_scan_failed = 1;
inline constexpr int exit_scan_interrupted = 130;

struct ScanCommandOptions {
    std::string simulator_folder;
    std::string program_folder;
    // Threads that read and decode files; 1 scans on the command's own thread, as the window does.
    unsigned jobs = 1;
};

// `scan SIMULATOR-FOLDER [--program-folder DIR] [--jobs N]`: builds the program folder's
// world_airports.dat anew with the picker's scan driver, without its pacing. When the command runs,
// `exit_code` receives its status.
void add_scan_command(CLI::App& app, int& exit_code);

// The command itself: exit_ok when the scan succeeded, exit_scan_failed when it could not scan or
// lost airports (the warning says which), exit_scan_interrupted when interrupted. Progress goes to
// `out` (a bar when `terminal`, else plain lines), warnings and errors to `err`.
int run_scan_command(const ScanCommandOptions& options, std::FILE* out, std::FILE* err,
                     bool terminal);

} // namespace velquist::tools
