// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velquist::platform {

// Texts in the program's files are single-byte Windows-1252 and are kept as those bytes; these
// convert only where a text is shown, drawn or printed as Unicode.
std::string cp1252_to_utf8(std::string_view cp1252);

// Characters that Windows-1252 cannot hold become "?".
std::string utf8_to_cp1252(std::string_view utf8);

// The same, or nullopt when a character has no Windows-1252 byte: for names that must stay what
// they are, such as a folder's.
std::optional<std::string> utf8_to_cp1252_exactly(std::string_view utf8);

} // namespace velquist::platform
