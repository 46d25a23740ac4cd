// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native_files.h"

namespace velquist::platform {

std::filesystem::path native_path(std::string_view text) {
    return std::filesystem::path(std::string(text));
}

std::string path_text(const std::filesystem::path& path) {
    return path.string();
}

bool hidden_or_system(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

} // namespace velquist::platform
