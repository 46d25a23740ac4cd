// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "geo/magnetic_variation.h"

#include <optional>
#include <string>
#include <vector>

namespace velquist::testing {

struct DemoAirports {
    std::vector<airportdb::AirportRecord> airports; // in database order
    geo::MagVarGrid grid;

    const airportdb::AirportRecord* find(const std::string& icao) const;
};

// The generated demo simulator folder scanned as the program scans it, every record loaded back
// from the database, and its magdec.bgl; nullopt when the scan or a load fails.
std::optional<DemoAirports> scan_demo_airports(const std::string& simulator_folder);

} // namespace velquist::testing
