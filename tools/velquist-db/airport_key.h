// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_database.h"

#include <optional>
#include <string>
#include <vector>

namespace velquist::tools {

// The head a command-line `key` (UTF-8) names: by line text ("KSEA - Seattle Tacoma Intl")
// first, then by ICAO identifier in any letter case; the last match wins.
std::optional<airportdb::AirportHead>
find_airport_head(const std::vector<airportdb::AirportHead>& heads, const std::string& key);

} // namespace velquist::tools
