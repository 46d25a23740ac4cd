// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"

#include <cstddef>
#include <vector>

namespace velquist::chart {

// The named taxiway paths grouped into runs: paths of one name that meet at a taxiway point,
// directly or through others of that name. Each run lists its paths' positions in the record,
// in record order; runs come in the order of their first path. Paths that are not taxiways,
// have an empty or " " name, or whose ends lie outside the point list belong to no run.
std::vector<std::vector<std::size_t>> taxiway_runs(const airportdb::AirportRecord& airport);

} // namespace velquist::chart
