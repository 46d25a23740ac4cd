// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_present.h"

#include "airportdb/airport_database.h"
#include "folder_argument.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace velquist::tools {

// Looks only for a normal file of the database's name and does not judge its contents, so a
// damaged database passes here and the caller's walk must report it.
bool database_present(const std::string& program_folder, const char* command, std::FILE* err) {
    if (platform::normal_file_exists(
            platform::join_path(program_folder, airportdb::database_file_name))) {
        return true;
    }
    std::fprintf(err, "velquist-db %s: %s holds no world_airports.dat (run a scan first).\n",
                 command, printed_path(program_folder).c_str());
    return false;
}

} // namespace velquist::tools
