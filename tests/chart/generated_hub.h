// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"

namespace velquist::testing {

inline constexpr int generated_hub_count = 50;

// One of fifty made-up hubs of different sizes and shapes, the same for the same `index`: a
// taxiway grid turned to the runways' heading with long connectors across it, two to seven
// runways with an ILS at both ends, and up to 600 gates with their lead-in paths, so that the
// chart draws lines of every length and direction.
airportdb::AirportRecord generated_hub(int index);

} // namespace velquist::testing
