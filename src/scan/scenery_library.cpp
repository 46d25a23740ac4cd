// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/scenery_library.h"

#include "base/text_case.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/native_files.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

namespace velquist::scan {

namespace {

constexpr std::string_view crlf = "\r\n";

std::string_view trim_spaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

struct Line {
    std::size_t start;
    std::string_view text;
};

// Calls visit(line) for each line as a text file reader hands them out: a line ends at CR or at
// CR LF, so a lone LF stays inside its line. A text that ends with a line end has no empty line
// after it. The lines are handed one by one, so a text of millions of empty lines costs no table.
template <typename Visit> void for_each_line(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            visit(Line{start, text.substr(start)});
            return;
        }
        visit(Line{start, text.substr(start, cr - start)});
        start = cr + 1;
        if (start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
}

// Trimmed of spaces, it starts with "[" and its first "]" is its last character.
bool is_header(std::string_view line) {
    const std::string_view trimmed = trim_spaces(line);
    return !trimmed.empty() && trimmed.front() == '[' && trimmed.find(']') == trimmed.size() - 1;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t start = 0;
    for (auto hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, start)) {
        result.append(text.substr(start, hit - start));
        result.append(to);
        start = hit + from.size();
    }
    result.append(text.substr(start));
    return result;
}

enum class Entry { Exists, Missing, Denied };

// A folder on the way that may not be searched is no missing folder: its airports are lost to the
// user, who must be told. One resolution and one status answer all three.
Entry look_up(std::string_view path) {
    const std::filesystem::path resolved = platform::resolve_path(path);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(resolved, ec);
    if (ec == std::errc::permission_denied) {
        return Entry::Denied;
    }
    const bool normal_file =
        std::filesystem::is_regular_file(status) && !platform::hidden_or_system(resolved);
    return normal_file || std::filesystem::is_directory(status) ? Entry::Exists : Entry::Missing;
}

// Writes the joined text to the temporary file and reads it back in its place, which is how the
// library's lines reach the area parser; when the round trip through the file does not work, the
// text stays as it was. The text is let go before its copy is taken, so no more than two copies are
// held at any time.
void round_trip(const std::string& tmp_path, std::string& text) {
    platform::delete_file_quietly(tmp_path);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!platform::write_at(tmp_path, 0, bytes, true)) {
        return;
    }
    const auto back = platform::read_whole_file(tmp_path, text.size());
    if (!back) {
        return;
    }
    std::string().swap(text);
    text.assign(reinterpret_cast<const char*>(back->data()), back->size());
}

// Calls piece(text) for each piece of the normalised text in order: the library's lines, leading
// empty ones dropped, each with every LF turned into CR LF, and CR LF between them.
template <typename Piece> void for_each_normalised_piece(std::string_view raw, Piece&& piece) {
    bool empty = true;
    for_each_line(raw, [&](const Line& line) {
        if (empty && line.text.empty()) {
            return;
        }
        if (!empty) {
            piece(crlf);
        }
        empty = false;
        std::size_t start = 0;
        for (auto lf = line.text.find('\n'); lf != std::string_view::npos;
             lf = line.text.find('\n', start)) {
            piece(line.text.substr(start, lf - start));
            piece(crlf);
            start = lf + 1;
        }
        piece(line.text.substr(start));
    });
}

} // namespace

// Measured first and then written into a text of that size, so that a library of millions of line
// ends is held once, not in the doubling steps of a growing text.
std::string normalise_line_ends(std::string_view raw) {
    std::size_t size = 0;
    for_each_normalised_piece(raw, [&size](std::string_view piece) { size += piece.size(); });
    std::string joined;
    joined.reserve(size);
    for_each_normalised_piece(raw, [&joined](std::string_view piece) { joined.append(piece); });
    return joined;
}

std::string area_key_value(std::string_view section, std::string_view key) {
    std::string text(section);
    text.append(crlf);
    const std::string needle = base::lower_ascii(key) + "=";
    const auto hit = base::lower_ascii(text).find(needle);
    if (hit == std::string::npos) {
        return {};
    }
    const auto value_start = hit + needle.size();
    const auto value_end = text.find(crlf, value_start);
    return std::string(
        trim_spaces(std::string_view(text).substr(value_start, value_end - value_start)));
}

// Each area's section ends where the next header of any kind begins, so an area is taken as soon
// as that header is met, and only the start of the open section is kept.
std::vector<SceneryArea> parse_scenery_library(std::string_view text) {
    std::vector<SceneryArea> areas;
    std::optional<std::size_t> area_start;
    auto close_area = [&](std::size_t end) {
        if (area_start && areas.size() < max_scenery_areas) {
            const std::string_view section = text.substr(*area_start, end - *area_start);
            areas.push_back({area_key_value(section, "Title"), area_key_value(section, "Local")});
        }
    };
    for_each_line(text, [&](const Line& line) {
        if (areas.size() >= max_scenery_areas || !is_header(line.text)) {
            return;
        }
        close_area(line.start);
        area_start.reset();
        if (base::lower_ascii(line.text).find("[area.") != std::string::npos) {
            area_start = line.start;
        }
    });
    close_area(text.size());
    return areas;
}

// Every occurrence of `lower_from` (in lower case) in `text`, in any letter case, replaced by `to`;
// the rest keeps its letter case.
static std::string replace_all_ignoring_case(std::string_view text, std::string_view lower_from,
                                             std::string_view to) {
    const std::string lower = base::lower_ascii(text);
    std::string result;
    std::size_t start = 0;
    for (auto hit = lower.find(lower_from); hit != std::string::npos;
         hit = lower.find(lower_from, start)) {
        result.append(text.substr(start, hit - start));
        result.append(to);
        start = hit + lower_from.size();
    }
    result.append(text.substr(start));
    return result;
}

// The folder keeps the letter case it is written in: on a system that tells case apart, a folder
// that exists as written is the one meant, not a namesake in other letters beside it.
std::vector<std::string> resolve_area_folders(std::vector<SceneryArea>& areas,
                                              std::string_view fs_path,
                                              const std::vector<std::string>& drives,
                                              const std::function<bool()>& stop) {
    std::vector<std::string> unsearchable;
    bool stopped = false;
    for (SceneryArea& area : areas) {
        stopped = stopped || (stop && stop());
        if (stopped) {
            area.Local.clear();
        }
        if (area.Local.empty()) {
            continue;
        }
        std::string value = replace_all(trim_spaces(area.Local), "/", "\\");
        const std::string lower = base::lower_ascii(value);
        if (lower != "scenery" && !lower.ends_with("\\scenery")) {
            value += "\\scenery";
        }
        for (const std::string& drive : drives) {
            const std::string name = drive.size() > 3 ? base::lower_ascii(drive.substr(3)) : "";
            if (!name.empty()) {
                value = replace_all_ignoring_case(value, name, drive.substr(0, 2));
            }
        }
        Entry entry = look_up(value);
        if (entry != Entry::Exists) {
            const std::string under_fs_path = platform::join_path(fs_path, value);
            const Entry there = look_up(under_fs_path);
            if (there != Entry::Missing || entry == Entry::Missing) {
                value = under_fs_path;
                entry = there;
            }
        }
        area.Local = entry == Entry::Exists ? value : std::string();
        if (entry == Entry::Denied &&
            std::find(unsearchable.begin(), unsearchable.end(), value) == unsearchable.end()) {
            unsearchable.push_back(value);
        }
    }
    return unsearchable;
}

std::optional<std::string> read_library_text(std::string_view program_folder,
                                             std::string_view fs_path) {
    std::string joined;
    {
        const auto raw = platform::read_whole_file(platform::join_path(fs_path, "scenery.cfg"),
                                                   max_library_bytes);
        if (!raw) {
            return std::nullopt;
        }
        joined = normalise_line_ends(
            std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()));
    }
    const std::string tmp_path = platform::join_path(program_folder, "sceneryCFG.tmp");
    round_trip(tmp_path, joined);
    platform::delete_file_quietly(tmp_path);
    return joined;
}

SceneryLibrary read_scenery_library(std::string_view program_folder, std::string_view fs_path,
                                    const std::function<bool()>& stop) {
    SceneryLibrary library;
    const auto text = read_library_text(program_folder, fs_path);
    if (!text) {
        return library;
    }
    library.read_ok = true;
    library.areas = parse_scenery_library(*text);
    library.unsearchable =
        resolve_area_folders(library.areas, fs_path, platform::drive_list(), stop);
    return library;
}

} // namespace velquist::scan
