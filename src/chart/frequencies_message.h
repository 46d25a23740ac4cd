// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"

#include <string>

namespace velquist::chart {

// "Show Current Airport's Frequencies": the airport's name and ICAO identifier and its seven
// frequencies, one per line, lines parted by CR LF; an empty frequency leaves its line ending in
// ": ".
std::string frequencies_message(const airportdb::AirportRecord& airport);

} // namespace velquist::chart
