// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_database.h"

#include <cstddef>
#include <cstdint>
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

// The position of the last listed record whose line text is `line`, exactly (case and blanks
// count), or 0 when none is.
std::int32_t last_with_line(const std::vector<AirportHead>& heads, std::string_view line);

// What find_airports gives for the two lines, found in the list already read rather than by a
// second walk over the database: the records are loaded at the positions of their last listed
// lines. Only when the database no longer holds those records there (it changed since it was
// listed) does one walk find them.
[[nodiscard]] FoundAirports find_listed_airports(std::string_view program_folder,
                                                 const std::vector<AirportHead>& heads,
                                                 std::string_view departure_line,
                                                 std::string_view destination_line);

} // namespace velquist::airportdb
