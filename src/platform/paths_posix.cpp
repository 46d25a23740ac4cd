// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text_case.h"
#include "platform/native_files.h"
#include "platform/paths.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace velquist::platform {

namespace fs = std::filesystem;

static std::vector<std::string_view> split_components(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\\' || text[i] == '/') {
            if (i > start) {
                parts.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return parts;
}

// "." and ".." are taken lexically, as Windows takes them, before anything is asked of the file
// system: "." goes, ".." takes back the component before it (at the root it stays at the root; a
// relative path keeps the ".." it begins with). Each component costs constant work, so a value of
// millions of them resolves in time proportional to its length.
static std::vector<std::string_view> normalise_dots(std::vector<std::string_view> parts,
                                                    bool absolute) {
    std::vector<std::string_view> kept;
    kept.reserve(parts.size());
    for (const std::string_view part : parts) {
        if (part == ".") {
            continue;
        }
        if (part == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else if (part != ".." || !absolute) {
            kept.push_back(part);
        }
    }
    return kept;
}

// The name of `name` in the folder `dir` (both in the system's encoding; `dir` empty for the
// current directory): the exact name when it exists, else the first entry equal to it in any
// letter case; nullopt when neither exists. `dir` is lent for the probe and given back as it was,
// so no component copies the path before it.
static std::optional<std::string> match_component(std::string& dir, std::string_view name) {
    std::error_code ec;
    if (name == "..") {
        return std::string(name);
    }
    const std::size_t dir_length = dir.size();
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    dir += name;
    const bool exists = fs::exists(fs::symlink_status(dir, ec));
    dir.resize(dir_length);
    if (exists) {
        return std::string(name);
    }
    fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string candidate = it->path().filename().native();
        if (base::equal_ignoring_ascii_case(candidate, name)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Once a component matches nothing, nothing below it can exist, so the rest is kept as written
// without asking the file system again: that keeps the work linear in the path's length.
fs::path resolve_path(std::string_view windows_path) {
    // Matched in the file system's own encoding, which ASCII letter case leaves alone.
    const std::string native = native_path(windows_path).native();
    std::string result;
    const bool absolute = !native.empty() && (native.front() == '\\' || native.front() == '/');
    if (absolute) {
        result = "/";
    }
    bool matching = true;
    for (const std::string_view component : normalise_dots(split_components(native), absolute)) {
        std::optional<std::string> matched;
        if (matching) {
            matched = match_component(result, component);
            matching = matched.has_value();
        }
        if (!result.empty() && result.back() != '/') {
            result += '/';
        }
        result += matched ? *matched : std::string(component);
    }
    if (result.empty() && !native.empty()) {
        return fs::path(".");
    }
    return fs::path(result);
}

// The stored texts' "\" is no separator to a POSIX user.
std::string shown_path(std::string_view text) {
    std::string shown(text);
    std::ranges::replace(shown, '\\', '/');
    return shown;
}

} // namespace velquist::platform
