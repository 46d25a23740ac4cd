// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/preferences.h"

#include "base/text_case.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/ini_text.h"

#include <span>

namespace velquist::settings {

namespace {

// Turns the preferences into INI text and back, and loads or saves them in the program folder.
// Both directions go through IniText with the same section and key names. Saving first reads the
// present file and sets the two keys in its text, so that other keys survive; loading decodes that
// same text. Nothing is cached between calls, so a load or a save reads the file anew.
constexpr std::string_view section = "General";
constexpr std::string_view chart_style_key = "chart_style";
constexpr std::string_view keys_in_every_program_key = "keys_in_every_program";
// Far beyond what our keys take: a longer file is not ours and is not read.
constexpr std::size_t max_file_bytes = std::size_t{64} * 1024;

} // namespace

std::string_view chart_style_name(ChartStyle style) {
    // A value outside the enum also comes out as "clear".
    return style == ChartStyle::Classic ? "classic" : "clear";
}

bool chart_style_from_name(std::string_view name, ChartStyle& style) {
    const std::string lower = base::lower_ascii(name);
    for (const ChartStyle s : {ChartStyle::Clear, ChartStyle::Classic}) {
        if (lower == chart_style_name(s)) {
            style = s;
            return true;
        }
    }
    return false;
}

Preferences decode_preferences(std::string_view ini_text) {
    const IniText ini(ini_text);
    Preferences preferences;
    if (const auto style = ini.value(section, chart_style_key)) {
        // An unknown name leaves the default in place, since the output is written only on a
        // match.
        chart_style_from_name(*style, preferences.chart_style);
    }
    if (const auto every = ini.value(section, keys_in_every_program_key)) {
        // Once the key is present its text decides: "TRUE" turns the option on, while "1", "yes"
        // or an empty value turns it off.
        preferences.keys_in_every_program = base::equal_ignoring_ascii_case(*every, "true");
    }
    return preferences;
}

std::string encode_preferences(const Preferences& preferences, std::string_view earlier_text) {
    IniText ini(earlier_text);
    ini.set(section, chart_style_key, chart_style_name(preferences.chart_style));
    ini.set(section, keys_in_every_program_key,
            preferences.keys_in_every_program ? "true" : "false");
    return ini.text();
}

static std::string earlier_text(std::string_view program_folder) {
    const auto bytes = platform::read_whole_file(
        platform::join_path(program_folder, preferences_file_name), max_file_bytes);
    // A failed read becomes empty text, which decodes to the defaults and, on a save, gives a file
    // of the two keys alone.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

Preferences load_preferences(std::string_view program_folder) {
    return decode_preferences(earlier_text(program_folder));
}

bool save_preferences(std::string_view program_folder, const Preferences& preferences) {
    const std::string text = encode_preferences(preferences, earlier_text(program_folder));
    // The bytes are viewed, not copied, so `text` has to outlive the write.
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return platform::write_whole_file(platform::join_path(program_folder, preferences_file_name),
                                      std::span(data, text.size()));
}

std::string preferences_not_written(std::string_view program_folder) {
    return "The preferences file " + std::string(preferences_file_name) +
           " could not be written in " + platform::shown_path(program_folder) + ".";
}

} // namespace velquist::settings
