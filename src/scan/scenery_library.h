// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::scan {

// One area of the simulator's scenery library. Local is, once resolved, either empty (the area is
// not scanned) or the lower-case path of an existing file-system entry.
struct SceneryArea {
    std::string Title;
    std::string Local;
};

// The area table in library order. read_ok is false when the library file could not be read (it
// is missing, no regular file, unreadable or longer than max_library_bytes); the table is then
// empty.
struct SceneryLibrary {
    bool read_ok = false;
    std::vector<SceneryArea> areas;
    // Folders of areas that could not be searched (permission denied on the way), told apart from
    // folders that do not exist: their areas are not scanned, and the scan names them.
    std::vector<std::string> unsearchable;
};

// The table holds at most this many areas: its count is a 16-bit signed number.
inline constexpr std::size_t max_scenery_areas = 32767;

// A library of the greatest area count with long paths takes a few megabytes; a longer file is no
// library and is refused, so its normalised copies (up to twice its length each) stay bounded.
inline constexpr std::size_t max_library_bytes = std::size_t{16} << 20;

// The text of fs_path + "\scenery.cfg" with its line ends normalised through sceneryCFG.tmp in
// program_folder, which exists only during the call; when the temporary file cannot be written the
// same normalisation is done in memory, with the same result. nullopt when the library cannot be
// read.
[[nodiscard]] std::optional<std::string> read_library_text(std::string_view program_folder,
                                                           std::string_view fs_path);

// Reads fs_path + "\scenery.cfg" (read_library_text), takes its areas (parse_scenery_library) and
// resolves every area's folder (resolve_area_folders).
// `stop`, when given, is asked before each area is resolved; once it answers true the areas left
// stay unresolved (empty), so an interrupt cuts a long library short.
SceneryLibrary read_scenery_library(std::string_view program_folder, std::string_view fs_path,
                                    const std::function<bool()>& stop = {});

// The area table of a library text with its line ends already normalised to CR LF: one entry per
// area header, Title and Local taken from the keys and not yet resolved.
std::vector<SceneryArea> parse_scenery_library(std::string_view text);

// The library's lines (a line ends at CR or CR LF) with every lone LF inside a line turned into
// CR LF, joined with CR LF; leading empty lines are dropped.
std::string normalise_line_ends(std::string_view raw);

// The value of `key` in an area's section text: the text after the first "key=" (letter case
// ignored, no blank allowed before "=") up to the next CR LF, blanks trimmed; empty if none.
std::string area_key_value(std::string_view section, std::string_view key);

// Rewrites every non-empty Local into an existing lower-case folder or empty. `drives` is the
// system's drive list ("c:", "d: [label]"), empty where the system has no drive letters. Answers
// the folders that could not be searched, whose areas were emptied too.
std::vector<std::string> resolve_area_folders(std::vector<SceneryArea>& areas,
                                              std::string_view fs_path,
                                              const std::vector<std::string>& drives,
                                              const std::function<bool()>& stop = {});

} // namespace velquist::scan
