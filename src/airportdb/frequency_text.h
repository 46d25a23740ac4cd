// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velquist::airportdb {

// A radio frequency word as MHz text: the word's hexadecimal digits (no leading zeros) read as a
// decimal number and divided by 10000, written as the shortest text of at most 15 significant
// digits with "." as separator and no exponent (0x1187500 gives 118.75, 0x1103000 gives 110.3).
// nullopt when a digit is A to F, which no frequency has: a decoding failure.
[[nodiscard]] std::optional<std::string> frequency_text(std::int32_t raw);

} // namespace velquist::airportdb
