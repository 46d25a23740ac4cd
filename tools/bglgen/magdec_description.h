// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace velquist::bglgen {

// magdec.bgl from a whole-degree variation grid in degrees, east positive: "values" holds 181 rows
// for latitudes -90 to 90, each of 360 values for longitudes 0 to 359 east ("lat_start" -90,
// "lon_start" 0 and steps of 1, when given, must say so). Each value is stored in units of
// 1/65536 of a circle, rounded half to even. Throws DescriptionError on any other shape.
std::vector<std::uint8_t> build_magdec_file(const nlohmann::json& description);

} // namespace velquist::bglgen
