// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/text_case.h"

#include <cstdint>

namespace velquist::airportdb {

// Works byte by byte, so the text keeps its length: 'a' (0x61) becomes 'A' (0x41), and bytes that
// are no lower-case letter with a capital in the code page pass through unchanged.
static std::uint8_t upper_byte(std::uint8_t c) {
    // 0xF7 is the division sign, not a letter.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<std::uint8_t>(c - 0x20);
    }
    switch (c) {
    case 0x9A: // s caron
    case 0x9C: // oe ligature
    case 0x9E: // z caron
        return static_cast<std::uint8_t>(c - 0x10);
    case 0xFF: // y diaeresis
        return 0x9F;
    default:
        return c;
    }
}

std::string upper_case(std::string_view cp1252) {
    std::string upper(cp1252);
    for (char& c : upper) {
        c = static_cast<char>(upper_byte(static_cast<std::uint8_t>(c)));
    }
    return upper;
}

} // namespace velquist::airportdb
