// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text_case.h"

#include <algorithm>
#include <cstdint>

namespace velquist::base {

// Changes letter case by fixed byte ranges, one byte for one byte, so a text keeps its length.
// Only upper_case reaches the accented letters; the two ASCII functions share lower_ascii_byte and
// so agree on what counts as a letter.
static std::uint8_t upper_byte(std::uint8_t c) {
    // 0xF7 is the division sign, not a letter. As an example, 0xE9 (e acute) becomes 0xC9.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<std::uint8_t>(c - 0x20);
    }
    switch (c) {
    case 0x9A: // s caron
    case 0x9C: // oe ligature
    case 0x9E: // z caron
        return static_cast<std::uint8_t>(c - 0x10);
    case 0xFF: // y diaeresis
        // Subtracting 0x20 here would give 0xDF, the sharp s.
        return 0x9F;
    default:
        return c;
    }
}

static char lower_ascii_byte(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string upper_case(std::string_view cp1252) {
    std::string upper(cp1252);
    for (char& c : upper) {
        c = static_cast<char>(upper_byte(static_cast<std::uint8_t>(c)));
    }
    return upper;
}

std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), lower_ascii_byte);
    return lower;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](char x, char y) { return lower_ascii_byte(x) == lower_ascii_byte(y); });
}

} // namespace velquist::base
