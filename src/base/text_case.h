// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velquist::base {

// Upper case of a Windows-1252 text, byte for byte and independent of the system's locale, so that
// a scan gives the same ICAO identifiers and labels wherever it runs.
std::string upper_case(std::string_view cp1252);

// Lower case of the ASCII letters only, other bytes as they are, whatever the locale: the scan
// lower-cases paths, and a windowed program inherits the user's locale.
std::string lower_ascii(std::string_view text);

// Equal when only the case of ASCII letters differs.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

} // namespace velquist::base
