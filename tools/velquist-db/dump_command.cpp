// SPDX-License-Identifier: GPL-3.0-or-later
#include "dump_command.h"

#include "airport_key.h"
#include "airportdb/airport_database.h"
#include "database_present.h"
#include "exit_codes.h"
#include "platform/ansi_text.h"
#include "record_json.h"

#include <memory>
#include <optional>

namespace velquist::tools {

namespace {

void print(std::FILE* out, const nlohmann::ordered_json& json) {
    std::fprintf(out, "%s\n", json.dump(2).c_str());
}

} // namespace

int run_dump_command(const std::string& program_folder, const std::string& key, std::FILE* out,
                     std::FILE* err) {
    if (!database_present(program_folder, "dump", err)) {
        return exit_no_database;
    }
    const airportdb::AirportList list = airportdb::read_airport_list(program_folder);
    if (list.unreadable) {
        std::fprintf(err, "velquist-db dump: world_airports.dat in %s cannot be read.\n",
                     program_folder.c_str());
        return exit_damaged_database;
    }
    auto load = [&](const airportdb::AirportHead& head) {
        auto record = airportdb::load_airport(program_folder, head.position);
        if (!record) {
            std::fprintf(err, "velquist-db dump: the record at position %d cannot be read.\n",
                         head.position);
        }
        return record;
    };
    auto damage_note = [&] {
        if (list.damaged) {
            std::fprintf(err,
                         "velquist-db dump: the database is damaged after %zu record(s); what "
                         "lies behind the damage cannot be read.\n",
                         list.heads.size());
        }
    };

    if (!key.empty()) {
        const auto head = find_airport_head(list.heads, key);
        if (!head) {
            damage_note();
            std::fprintf(err, "velquist-db dump: no record matches \"%s\".\n", key.c_str());
            return list.damaged ? exit_damaged_database : exit_no_match;
        }
        const auto record = load(*head);
        if (!record) {
            return exit_damaged_database;
        }
        print(out, record_json(*record));
        return exit_ok;
    }

    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    bool unreadable = false;
    for (const airportdb::AirportHead& head : list.heads) {
        if (const auto record = load(head)) {
            all.push_back(record_json(*record));
        } else {
            unreadable = true;
        }
    }
    print(out, all);
    damage_note();
    return list.damaged || unreadable ? exit_damaged_database : exit_ok;
}

void add_dump_command(CLI::App& app, int& exit_code) {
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
