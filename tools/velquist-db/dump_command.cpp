// SPDX-License-Identifier: GPL-3.0-or-later
#include "velquist-db/dump_command.h"

#include "airportdb/airport_database.h"
#include "cli_common/airport_key.h"
#include "cli_common/database_present.h"
#include "cli_common/exit_codes.h"
#include "cli_common/folder_argument.h"
#include "platform/ansi_text.h"
#include "velquist-db/record_json.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velquist::tools {

namespace {

// Prints one airport record, or the whole database, as indented JSON. With a key, the walk over
// the record heads only remembers the matching position, and that record is loaded afterwards.
// Without one, each record is loaded and printed inside the walk, and the array's brackets and
// commas are written by hand around the elements. JSON goes to one stream and complaints to the
// other, so the output stays parseable when records are skipped.
void print(std::FILE* out, const nlohmann::ordered_json& json) {
    std::fprintf(out, "%s\n", json.dump(2).c_str());
}

// One element of the printed array, as an array's dump with an indent of 2 would print it: each
// line of the element's own dump moved in by two blanks. A dumped string never holds a raw line
// break, so every line break is one of the layout's.
void print_element(std::FILE* out, const nlohmann::ordered_json& json, bool first) {
    std::string text = json.dump(2);
    // The text ends without a line break, so that the next call can add its comma or the caller
    // can close the array. An element dumped as "{", "  \"a\": 1", "}" comes out with its lines
    // moved to two, four and two blanks.
    std::string indented = first ? "[\n  " : ",\n  ";
    for (const char c : text) {
        indented += c;
        if (c == '\n') {
            indented += "  ";
        }
    }
    std::fputs(indented.c_str(), out);
}

} // namespace

int run_dump_command(const std::string& folder_given, const std::string& key, std::FILE* out,
                     std::FILE* err) {
    const DatabaseFolder given = database_folder(folder_given, "velquist-db dump", err);
    if (!given.folder) {
        return given.exit_code;
    }
    const std::string& program_folder = *given.folder;
    // Reports a failure itself, so callers only choose the exit code or go on.
    auto load = [&](std::int32_t position) {
        auto record = airportdb::load_airport(program_folder, position);
        if (!record) {
            std::fprintf(err, "velquist-db dump: the record at position %d cannot be read.\n",
                         position);
        }
        return record;
    };
    auto unreadable_database = [&] {
        std::fprintf(err, "velquist-db dump: world_airports.dat in %s cannot be read.\n",
                     printed_path(program_folder).c_str());
        return exit_damaged_database;
    };
    auto damage_note = [&](const airportdb::AirportWalkEnd& end) {
        if (end.damaged) {
            std::fprintf(err,
                         "velquist-db dump: the database is damaged after %zu record(s); what "
                         "lies behind the damage cannot be read.\n",
                         end.listed);
        }
    };

    if (!key.empty()) {
        AirportKey match(key);
        const airportdb::AirportWalkEnd end = airportdb::walk_airports(
            program_folder, [&match](const airportdb::AirportHead& head) { match.offer(head); });
        if (end.unreadable) {
            return unreadable_database();
        }
        if (!match.position()) {
            damage_note(end);
            std::fprintf(err, "velquist-db dump: no record matches \"%s\".\n", key.c_str());
            // Behind damage there may be a matching record that the walk never met, so only an
            // undamaged walk can say that there is no match.
            return end.damaged ? exit_damaged_database : exit_no_match;
        }
        const auto record = load(*match.position());
        if (!record) {
            return exit_damaged_database;
        }
        print(out, record_json(*record));
        return exit_ok;
    }

    // Printed record by record as the walk meets them, so that no more than one is held.
    bool first = true;
    bool unreadable = false;
    const airportdb::AirportWalkEnd end =
        airportdb::walk_airports(program_folder, [&](const airportdb::AirportHead& head) {
            if (const auto record = load(head.position)) {
                print_element(out, record_json(*record), first);
                first = false;
            } else {
                // One bad record is left out and the walk goes on. The first flag changes only
                // after an element was printed, so a skipped record leaves no stray comma.
                unreadable = true;
            }
        });
    if (end.unreadable) {
        return unreadable_database();
    }
    // If nothing was printed, no bracket has been opened yet and the empty array is written whole.
    // That is also the output when every record failed to load, with the exit code telling the two
    // cases apart.
    std::fputs(first ? "[]\n" : "\n]\n", out);
    damage_note(end);
    return end.damaged || unreadable ? exit_damaged_database : exit_ok;
}

void add_dump_command(CLI::App& app, int& exit_code) {
    // Shared ownership, because the callback runs during parsing, after this function has
    // returned. Its copies of the pointers keep alive the strings that the options write into. The
    // exit code is held by reference and must outlive the app's parsing.
    auto program_folder = std::make_shared<std::string>(".");
    auto key = std::make_shared<std::string>();
    CLI::App* dump = app.add_subcommand(
        "dump", "Print one record (by its line text or ICAO identifier) or all records as JSON");
    dump->add_option("LINE-OR-ICAO", *key,
                     "A line as the list prints it (\"KSEA - Seattle Tacoma Intl\") or an ICAO "
                     "identifier; without it every record is printed");
    dump->add_option("--program-folder", *program_folder,
                     "Where world_airports.dat lives (default: the current directory)");
    dump->callback([program_folder, key, &exit_code] {
        exit_code = run_dump_command(*program_folder, *key, stdout, stderr);
    });
}

} // namespace velquist::tools
