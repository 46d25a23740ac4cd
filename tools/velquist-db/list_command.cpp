// SPDX-License-Identifier: GPL-3.0-or-later
#include "velquist-db/list_command.h"

#include "airportdb/airport_database.h"
#include "cli_common/database_present.h"
#include "cli_common/exit_codes.h"
#include "cli_common/folder_argument.h"
#include "platform/ansi_text.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace velquist::tools {

namespace {

// A name from the scenery may hold any byte; a control character printed raw would move the
// cursor or recolour the terminal, or split one airport over two lines. They are written as JSON
// writes them, the way dump shows the same names.
std::string escaped_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the "below 0x20"
        // test, so the parts of an accented UTF-8 letter would be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[7];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
        } else {
            // A backslash in a name also comes through here and is not doubled.
            out += c;
        }
    }
    return out;
}

} // namespace

int run_list_command(const std::string& folder_given, std::FILE* out, std::FILE* err) {
    const DatabaseFolder given = database_folder(folder_given, "velquist-db list", err);
    if (!given.folder) {
        return given.exit_code;
    }
    const std::string& program_folder = *given.folder;
    // Lines are printed while the walk runs, so those before any damage are already out when the
    // checks below choose the exit code. Each is converted to UTF-8 first and then escaped, since
    // the escaping expects the text in its final encoding.
    const airportdb::AirportWalkEnd end =
        airportdb::walk_airports(program_folder, [out](const airportdb::AirportHead& head) {
            std::fprintf(out, "%s\n",
                         escaped_controls(
                             platform::cp1252_to_utf8(airportdb::line_text(head.icao, head.name)))
                             .c_str());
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
    // Held by shared pointer because the callback outlives this function: its copy keeps the
    // string alive that the option fills during parsing.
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
