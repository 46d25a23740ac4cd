// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"

#include <nlohmann/json.hpp>

namespace velquist::tools {

// Every field of a record keyed by its own name, in stored order; texts are their Windows-1252
// bytes as UTF-8, an absent list is null, and `runways` includes its empty spare element.
nlohmann::ordered_json record_json(const airportdb::AirportRecord& record);

} // namespace velquist::tools
