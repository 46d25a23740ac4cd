// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>

namespace velquist::tools {

// Whether the program folder holds world_airports.dat; if not, says so on `err` for `command`.
// Asked before reading, because the readers create a missing database empty, which a command
// that only looks must not do.
bool database_present(const std::string& program_folder, const char* command, std::FILE* err);

} // namespace velquist::tools
