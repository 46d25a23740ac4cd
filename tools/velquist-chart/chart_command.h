// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/display_options.h"
#include "settings/preferences.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace velquist::tools {

struct ChartCommandOptions {
    std::string key;
    std::string program_folder = ".";
    int zoom_rate = 37;
    int width_px = 800;
    int height_px = 600;
    // The settings file's layers (or the first run's) when not given.
    std::optional<settings::DisplayOptions> layers;
    // Clear unless asked otherwise, whatever the program folder's velquist.ini says.
    settings::ChartStyle style = settings::ChartStyle::Clear;
    // The picture's file; by default the saved picture's name in the current folder.
    std::string out;
};

// Draws the airport `key` names with the chart window's renderer into a PNG, JPEG or PDF file.
int run_chart_command(const ChartCommandOptions& options, std::FILE* out, std::FILE* err);

// Declares the options on `app`; the run's exit code lands in `exit_code`.
void add_chart_options(CLI::App& app, ChartCommandOptions& options, int& exit_code);

// "ils,gates" and the like: the named layers on, the others off; "all" and "none" too.
std::optional<settings::DisplayOptions> parse_layers(const std::string& text);

} // namespace velquist::tools
