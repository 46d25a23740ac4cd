// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velquist::bench {

// The facility records of an airport as a medium field stores it: reference point, ICAO, two
// runways with an ILS, three frequencies and a taxiway network of `taxi_points` points with half
// as many parking spots. `index` places it and names it (W + three letters).
std::vector<std::uint8_t> medium_airport_records(int index, int taxi_points);

// Writes a file whole, creating the folders on the way.
void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace velquist::bench
