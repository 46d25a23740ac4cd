// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include "base/text_case.h"
#include "platform/native_files.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace velquist::platform {

namespace fs = std::filesystem;

#ifndef _WIN32
static std::vector<std::string> split_components(std::string_view text) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

static fs::path match_component(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    const fs::path exact = dir / name;
    if (name == "." || name == ".." || fs::exists(fs::symlink_status(exact, ec))) {
        return exact;
    }
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (base::equal_ignoring_ascii_case(candidate, name)) {
            return dir / candidate;
        }
    }
    return exact;
}
#endif

fs::path resolve_path(std::string_view windows_path) {
#ifdef _WIN32
    return native_path(windows_path);
#else
    fs::path result;
    if (!windows_path.empty() && (windows_path.front() == '\\' || windows_path.front() == '/')) {
        result = "/";
    }
    for (const auto& component : split_components(windows_path)) {
        result = match_component(result, component);
    }
    return result;
#endif
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '\\';
    path += name;
    return path;
}

std::string current_directory() {
    std::error_code ec;
    return path_text(fs::current_path(ec));
}

std::string program_folder_from(std::string_view current_dir) {
    std::string folder(current_dir);
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    return folder;
}

} // namespace velquist::platform
