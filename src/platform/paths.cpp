// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include "platform/native_files.h"

#include <system_error>

namespace velquist::platform {

namespace fs = std::filesystem;

// Composes file names and reads, checks and trims the current folder's text, with a failure to
// read the directory kept in an error code instead of thrown.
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

bool current_directory_named_exactly() {
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    // An unreadable directory counts as not named exactly.
    return !ec && exact_path_text(current).has_value();
}

std::string folder_name_not_held(std::string_view folder) {
    return "The name of the folder " + shown_path(folder) +
           " holds characters that Windows-1252 cannot (shown as \"?\"), so the program cannot "
           "use this folder.";
}

std::string program_folder_from(std::string_view current_dir) {
    std::string folder(current_dir);
    // join_path adds its own separator, so "C:\Fs2002\" becomes "C:\Fs2002" here; a lone "/"
    // becomes empty, and only one separator goes.
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    return folder;
}

} // namespace velquist::platform
