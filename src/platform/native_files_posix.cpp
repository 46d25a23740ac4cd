// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi_text.h"
#include "platform/native_files.h"

namespace velquist::platform {

// The file system's names are UTF-8, the program's texts Windows-1252: a folder such as
// "Téléchargements" is found only once its text is converted.
std::filesystem::path native_path(std::string_view text) {
    return std::filesystem::path(cp1252_to_utf8(text));
}

std::string path_text(const std::filesystem::path& path) {
    return utf8_to_cp1252(path.native());
}

std::optional<std::string> exact_path_text(const std::filesystem::path& path) {
    return utf8_to_cp1252_exactly(path.native());
}

std::filesystem::path argument_path(std::string_view argument) {
    return std::filesystem::path(std::string(argument));
}

bool hidden_or_system(const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    return !name.empty() && name.front() == '.';
}

} // namespace velquist::platform
