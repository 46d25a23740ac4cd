// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velquist::platform {

// The program composes its paths the Windows way ("C:\Fs2002\Scenery", program folder + "\" +
// name) and stores and shows those texts. This turns such a text into a path the system can open
// (on Windows a wide-character one, native_files.h).
// On POSIX "\" is a separator too, and each component that does not exist under its exact name is
// matched case-insensitively against its directory, because simulator folders carry mixed case
// (FS2002.EXE, Scenery) while the program lower-cases its paths. A component that matches nothing
// is kept as written, so a file that is about to be created resolves to the name given.
std::filesystem::path resolve_path(std::string_view windows_path);

// folder + "\" + name, the one way the program composes a file name.
std::string join_path(std::string_view folder, std::string_view name);

// The process's current directory as text, with "\" separators on Windows and "/" on POSIX.
std::string current_directory();

// False when the current directory's name holds a character that Windows-1252 cannot, so that
// current_directory() shows it with "?" and names no folder.
bool current_directory_named_exactly();

// What the user is told of a folder whose name Windows-1252 cannot hold (given as its text, with
// "?" for those characters): that it cannot be used.
std::string folder_name_not_held(std::string_view folder);

// A path text as the user reads it, with the platform's separator: the stored texts keep their
// "\", which a POSIX user does not read as one.
std::string shown_path(std::string_view text);

// The current directory with one trailing "\" or "/" removed.
std::string program_folder_from(std::string_view current_dir);

} // namespace velquist::platform
