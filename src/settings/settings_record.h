// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/display_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::settings {

inline constexpr std::string_view settings_file_name = "vlq_config.cfg";

// The simulator a settings file was set up for; a byte of the file, so any value can be read.
enum class SimulatorVersion : std::uint8_t { Other = 0, Fs2002 = 1 };

// Everything kept between runs, in the order and with the widths of vlq_config.cfg.
struct SettingsRecord {
    std::string title;
    std::uint8_t setup_marker = 0;
    SimulatorVersion fs_version = SimulatorVersion::Other;
    std::string fs_path;
    std::int32_t airport_count = 0;
    std::int32_t airspace_count = 0;
    std::int32_t key_departure = 0;
    std::int32_t key_destination = 0;
    std::int32_t key_zoom_in = 0;
    std::int32_t key_zoom_out = 0;
    std::int32_t key_follow = 0;
    std::int32_t key_pause = 0;
    std::int32_t key_show_hide = 0;
    // The display flags and altimeter units, stored in the file just here: drawing and refresh
    // read them through this one copy.
    DisplayOptions display;
    std::int32_t chart_top = 0;
    std::int32_t chart_left = 0;
    std::int32_t chart_height = 0;
    std::int32_t chart_width = 0;

    bool operator==(const SettingsRecord&) const = default;
};

// The record the first-run setup writes: every default, with the chosen folder and version.
SettingsRecord default_settings(std::string fs_path, SimulatorVersion fs_version);

std::vector<std::uint8_t> encode_settings(const SettingsRecord& record);

// nullopt when the bytes are shorter than the record they claim (a short or damaged file);
// nothing is read past their end.
[[nodiscard]] std::optional<SettingsRecord> decode_settings(const std::vector<std::uint8_t>& bytes);

// Reads the record from byte 0 of the file at `path`; nullopt when the file is missing,
// unreadable, or too short for its record, which start-up treats as no settings file.
[[nodiscard]] std::optional<SettingsRecord> load_settings(std::string_view path);

// The simulator folder a settings file names when the file as a whole cannot be read: it comes
// early in the record, so a file cut short or damaged further on usually still holds it. nullopt
// when even that cannot be read, or it is empty.
[[nodiscard]] std::optional<std::string> readable_fs_path(std::string_view path);

// Writes the record at byte 0 of vlq_config.cfg in the program folder, only when that file
// exists, never truncating it. True when it was written.
[[nodiscard]] bool save_settings(std::string_view program_folder, const SettingsRecord& record);

// The first sentence of every warning about a save that failed: it names the file and the folder,
// so the user knows what to fix.
std::string settings_not_written(std::string_view program_folder);

// First-run setup's save: creates the file when missing and writes the record at byte 0.
[[nodiscard]] bool create_settings(std::string_view program_folder, const SettingsRecord& record);

} // namespace velquist::settings
