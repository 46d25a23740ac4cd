// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velquist::platform {

// Texts in the program's files are single-byte Windows-1252 and are kept as those bytes; these
// convert only where a text is shown, drawn or printed as Unicode.
std::string cp1252_to_utf8(std::string_view cp1252);

// Characters that Windows-1252 cannot hold become "?".
std::string utf8_to_cp1252(std::string_view utf8);

} // namespace velquist::platform
