// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace velquist::keyboard {

// The display name of a Windows virtual-key code: a bracketed name for the keys that have one,
// otherwise the single Windows-1252 character of that code. A code outside 0..255 (a damaged
// settings file) has no name.
std::string key_name(std::int32_t code);

} // namespace velquist::keyboard
