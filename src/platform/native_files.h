// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velquist::platform {

// Where the program's path texts meet the system's file names. The texts are Windows-1252 bytes
// (what the program stores and shows). On Windows every file access goes through the wide API:
// a text becomes a wide-character path here, and a name the system hands back becomes
// Windows-1252 again, a character that it cannot hold becoming "?". On POSIX the bytes are the
// name.

std::filesystem::path native_path(std::string_view text);
std::string path_text(const std::filesystem::path& path);

// Kept out of the program's file listings and existence tests: on Windows a file marked hidden
// or system, on POSIX a name with a leading ".". False for a path that does not exist.
bool hidden_or_system(const std::filesystem::path& path);

} // namespace velquist::platform
