// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velquist::airportdb {

// Upper case of a Windows-1252 text, byte for byte and independent of the system's locale, so that
// a scan gives the same ICAO identifiers and labels wherever it runs.
std::string upper_case(std::string_view cp1252);

} // namespace velquist::airportdb
