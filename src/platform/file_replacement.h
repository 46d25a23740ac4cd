// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace velquist::platform {

// What replacing a whole file asks of the system (files.h), on paths already resolved; each system
// answers in its own files_posix.cpp or files_win32.cpp.

// Renames `source` over `target` in one step, and on POSIX then flushes the folder's new entry to
// the disk. False, with `target` as it was, when the rename fails.
[[nodiscard]] bool rename_native(const std::filesystem::path& source,
                                 const std::filesystem::path& target);

// This process's number, which its temporary files' names carry.
unsigned long process_number();

} // namespace velquist::platform
