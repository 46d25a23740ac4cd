// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velquist::platform {

// Where the program's path texts meet the system's file names. The texts are Windows-1252 bytes
// (what the program stores and shows). On Windows every file access goes through the wide API:
// a text becomes a wide-character path here, and a name the system hands back becomes
// Windows-1252 again, a character that it cannot hold becoming "?". On POSIX the file system's
// names are taken as UTF-8: a text is converted to it, and a name back from it, likewise with "?"
// for what Windows-1252 cannot hold.

std::filesystem::path native_path(std::string_view text);
std::string path_text(const std::filesystem::path& path);
// path_text, or nullopt when the name holds a character that Windows-1252 cannot: such a text
// would name no file, or another one, so a folder the program keeps as text is refused by name.
std::optional<std::string> exact_path_text(const std::filesystem::path& path);

// A command-line argument as the system passes it: on POSIX the file system's own bytes, on
// Windows the program's text.
std::filesystem::path argument_path(std::string_view argument);

// Kept out of the program's file listings and existence tests: on Windows a file marked hidden
// or system, on POSIX a name with a leading ".". False for a path that does not exist.
bool hidden_or_system(const std::filesystem::path& path);

} // namespace velquist::platform
