// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"

#include <array>
#include <string>

namespace velquist::chart {

// "Clearance Freq: 118.75 Mhz" and the six others, always in this order; an empty frequency
// leaves the prefix followed directly by " Mhz".
std::array<std::string, 7> frequency_lines(const airportdb::AirportRecord& airport);

// "Seattle Tacoma Intl  (KSEA)"
std::string airport_title(const airportdb::AirportRecord& airport);

// The file name a saved chart picture takes in the program folder: airport_title + ".jpg". The
// name and identifier come from scenery files, so they must not steer the path: separators,
// colons, control characters and the other characters a file system refuses become "_" (with
// no separator left, ".." is only part of a name), a leading "." becomes "_" (no hidden file),
// and the whole name stays within the 255 bytes (UTF-16 units on Windows) a file system takes,
// the airport's name cut before "  (ICAO)", so two airports never share a picture.
std::string chart_image_file_name(const airportdb::AirportRecord& airport);

} // namespace velquist::chart
