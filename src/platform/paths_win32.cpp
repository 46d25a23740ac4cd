// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native_files.h"
#include "platform/paths.h"

#include <algorithm>

namespace velquist::platform {

// Windows takes the program's texts as they are, "\" and "/" alike, in any letter case.
std::filesystem::path resolve_path(std::string_view windows_path) {
    return native_path(windows_path);
}

std::string shown_path(std::string_view text) {
    std::string shown(text);
    std::ranges::replace(shown, '/', '\\');
    return shown;
}

} // namespace velquist::platform
