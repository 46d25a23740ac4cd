// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bglgen/description_error.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velquist::bglgen {

// The whole BGL file for a scenery description (the schema is in this folder's README): one
// airport entry in the name list and one record group per airport, whose records follow in a fixed
// order: airport header, ICAO identifier, COM frequencies, each runway with its ILS records behind
// it, taxiway groups.
std::vector<std::uint8_t> build_scenery(const nlohmann::json& description);

// The records of one airport's group (the bytes after its 16-byte group header).
std::vector<std::uint8_t> airport_records(const nlohmann::json& airport, const std::string& where);

} // namespace velquist::bglgen
