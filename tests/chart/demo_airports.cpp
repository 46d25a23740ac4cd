// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_airports.h"

#include "airportdb/airport_database.h"
#include "scan/magdec_file.h"
#include "support/temp_folder.h"
#include "velquist-db/scan_command.h"

#include <cstdio>

namespace velquist::testing {

// Scans a simulator folder into a temporary database and reads every listed airport back, so that
// tests work on records that have been through storage. find then searches them in order and
// returns a pointer into the vector, or null; the pointer lasts only as long as the vector is
// unchanged.
const airportdb::AirportRecord* DemoAirports::find(const std::string& icao) const {
    for (const airportdb::AirportRecord& airport : airports) {
        if (airport.icao == icao) {
            return &airport;
        }
    }
    return nullptr;
}

std::optional<DemoAirports> scan_demo_airports(const std::string& simulator_folder) {
    // Declared first so that the folder outlives every load below, which reads from it.
    const TempFolder program;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status =
        out && err ? tools::run_scan_command({simulator_folder, program.str()}, out, err, false)
                   : -1;
    // Either file may have failed to open, so each is checked before it is closed, whatever the
    // status.
    for (std::FILE* f : {out, err}) {
        if (f) {
            std::fclose(f);
        }
    }
    if (status != 0) {
        return std::nullopt;
    }
    DemoAirports demo;
    for (const airportdb::AirportHead& head : airportdb::list_airports(program.str())) {
        std::optional<airportdb::AirportRecord> record =
            airportdb::load_airport(program.str(), head.position);
        // One unreadable record fails the whole scan, so a caller never works with a partial list.
        if (!record) {
            return std::nullopt;
        }
        demo.airports.push_back(std::move(*record));
    }
    if (demo.airports.empty() ||
        !scan::load_magvar_grid(demo.grid, simulator_folder + "/Scenery/magdec.bgl")) {
        return std::nullopt;
    }
    return demo;
}

} // namespace velquist::testing
