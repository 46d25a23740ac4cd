// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_common/database_present.h"

#include "airportdb/airport_database.h"
#include "cli_common/exit_codes.h"
#include "cli_common/folder_argument.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <utility>

namespace velquist::tools {

bool database_present(const std::string& program_folder, const char* who, std::FILE* err) {
    if (platform::normal_file_exists(
            platform::join_path(program_folder, airportdb::database_file_name))) {
        return true;
    }
    // The folder is in the program's own text form, so printed_path turns it into UTF-8 before it
    // is shown.
    std::fprintf(err, "%s: %s holds no world_airports.dat (run a scan first).\n", who,
                 printed_path(program_folder).c_str());
    return false;
}

DatabaseFolder database_folder(const std::string& argument, const char* who, std::FILE* err) {
    std::optional<std::string> folder = folder_argument(argument, who, err);
    // Each of the two checks has already printed its own report when it fails, so only the exit
    // code is chosen here. The order matters: the database can be looked for only once the folder
    // has a usable text.
    if (!folder) {
        return {std::nullopt, exit_usage};
    }
    if (!database_present(*folder, who, err)) {
        return {std::nullopt, exit_no_database};
    }
    return {std::move(folder), exit_ok};
}

} // namespace velquist::tools
