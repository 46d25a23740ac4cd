// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velquist::settings {

// Preferences beyond the settings record live in their own file, in Qt's INI format, so that
// vlq_config.cfg keeps its exact layout. A missing or damaged file, or a key missing from it,
// gives that key's default, which is what a new program folder starts with.
inline constexpr std::string_view preferences_file_name = "velquist.ini";

enum class ChartStyle : std::uint8_t {
    Clear,   // true proportions, labels placed so that none overlaps another
    Classic, // the chart as it has always been drawn
};

// A new key is a field here with its default, one line in decode_preferences and one in
// encode_preferences.
struct Preferences {
    ChartStyle chart_style = ChartStyle::Clear;
    // The chart's keys act whichever program is active, not only in the simulator and Velquist.
    bool keys_in_every_program = false;

    bool operator==(const Preferences&) const = default;
};

std::string_view chart_style_name(ChartStyle style);
// "clear" or "classic", in any letter case; anything else is nothing.
bool chart_style_from_name(std::string_view name, ChartStyle& style);

Preferences decode_preferences(std::string_view ini_text);
// The file's new text: `earlier_text` with our keys set, every other key kept as it was.
std::string encode_preferences(const Preferences& preferences, std::string_view earlier_text);

// velquist.ini in the program folder; defaults when it is missing, unreadable or too long to be
// ours.
Preferences load_preferences(std::string_view program_folder);
// Writes velquist.ini through a temporary file renamed over it, so that a crash leaves the old
// file or the new one whole. False when it could not be written.
[[nodiscard]] bool save_preferences(std::string_view program_folder,
                                    const Preferences& preferences);

// The warning for preferences that could not be saved, naming the file and the folder.
std::string preferences_not_written(std::string_view program_folder);

} // namespace velquist::settings
