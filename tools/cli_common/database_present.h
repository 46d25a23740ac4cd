// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace velquist::tools {

// Whether the program folder holds world_airports.dat; if not, says so on `err`, the report
// beginning with `who` ("velquist-db list"). Asked before reading, because the readers create a
// missing database empty, which a command that only looks must not do.
bool database_present(const std::string& program_folder, const char* who, std::FILE* err);

// The program folder given to a command that reads the database, as folder_argument gives it,
// once database_present has found the database there; otherwise, reported on `err`, the exit code
// that ends the command (exit_usage or exit_no_database).
struct DatabaseFolder {
    std::optional<std::string> folder;
    int exit_code = 0;
};
DatabaseFolder database_folder(const std::string& argument, const char* who, std::FILE* err);

} // namespace velquist::tools
