// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_database.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace velquist::airportdb {

// The first listed airport whose ICAO identifier is `icao`, letter case ignored and blanks around
// it dropped; what an ICAO typed into the picker, or given on the command line, stands for.
std::optional<std::size_t> first_with_icao(const std::vector<AirportHead>& heads,
                                           std::string_view icao);

// The line that text typed into the picker stands for: the first line that is exactly that text,
// otherwise the first airport with that ICAO identifier. nullopt when nothing matches, also for a
// text that is only blanks.
std::optional<std::size_t> find_typed_airport(const std::vector<AirportHead>& heads,
                                              std::string_view typed);

// Whether text typed into the picker completes a line (both Windows-1252): it starts, letter case
// ignored, the ICAO identifier or one of the words of the name. Text that is only blanks completes
// nothing.
bool completes_line(std::string_view typed, std::string_view line);

} // namespace velquist::airportdb
