// SPDX-License-Identifier: GPL-3.0-or-later
#include "velquist-db/list_command.h"

#include "airportdb/airport_database.h"
#include "cli_common/database_present.h"
#include "cli_common/exit_codes.h"
#include "cli_common/folder_argument.h"
#include "platform/ansi_text.h"

#include <memory>

namespace velquist::tools {

int run_list_command(const std::string& folder_given, std::FILE* out, std::FILE* err) {
    const DatabaseFolder given = database_folder(folder_given, "velquist-db list", err);
    if (!given.folder) {
        return given.exit_code;
    }
    const std::string& program_folder = *given.folder;
    const airportdb::AirportWalkEnd end =
        airportdb::walk_airports(program_folder, [out](const airportdb::AirportHead& head) {
            std::fprintf(
                out, "%s\n",
                platform::cp1252_to_utf8(airportdb::line_text(head.icao, head.name)).c_str());
        });
    if (end.unreadable) {
        std::fprintf(err, "velquist-db list: world_airports.dat in %s cannot be read.\n",
                     printed_path(program_folder).c_str());
        return exit_damaged_database;
    }
    if (end.damaged) {
        std::fprintf(err,
                     "velquist-db list: the database is damaged after %zu record(s); what lies "
                     "behind the damage cannot be listed.\n",
                     end.listed);
        return exit_damaged_database;
    }
    return exit_ok;
}

void add_list_command(CLI::App& app, int& exit_code) {
    auto program_folder = std::make_shared<std::string>(".");
    CLI::App* list = app.add_subcommand(
        "list", "Print the airport list's lines (ICAO - name) of a program folder's database");
    list->add_option("--program-folder", *program_folder,
                     "Where world_airports.dat lives (default: the current directory)");
    list->callback([program_folder, &exit_code] {
        exit_code = run_list_command(*program_folder, stdout, stderr);
    });
}

} // namespace velquist::tools
