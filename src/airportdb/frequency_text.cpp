// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/frequency_text.h"

#include <bit>
#include <charconv>

namespace velquist::airportdb {

std::optional<std::string> frequency_text(std::int32_t raw) {
    auto word = std::bit_cast<std::uint32_t>(raw);
    double decimal = 0;
    double place = 1;
    for (; word != 0; word >>= 4) {
        const std::uint32_t digit = word & 0xF;
        if (digit > 9) {
            return std::nullopt;
        }
        decimal += digit * place;
        place *= 10;
    }
    // to_chars ignores the locale, which a windowed program inherits from its environment.
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, decimal / 10000, std::chars_format::general, 15);
    return std::string(text, result.ptr);
}

} // namespace velquist::airportdb
