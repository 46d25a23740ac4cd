// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi_text.h"

#include <array>
#include <cstdint>

namespace velquist::platform {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined, which
// map to the C1 control of the same value so that every byte survives a round trip.
static constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80..0x9F equal their code points. Inside, 0x80 gives 0x20AC through the table,
// while 0x81 has a 0 entry and stays 0x81.
static char32_t code_point_of(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        const char32_t mapped = high_controls[byte - 0x80];
        return mapped != 0 ? mapped : byte;
    }
    return byte;
}

// Three bytes are enough because the largest code point passed in is 0x2122 from the table. For
// example, 0x20AC becomes E2 82 AC.
static void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string cp1252_to_utf8(std::string_view cp1252) {
    std::string out;
    // A lower bound: each input byte yields one to three output bytes.
    out.reserve(cp1252.size());
    for (const char c : cp1252) {
        // char may be signed, so without the cast bytes from 0x80 up could turn into wrong values.
        append_utf8(out, code_point_of(static_cast<unsigned char>(c)));
    }
    return out;
}

// Inverse of code_point_of. 0x81 maps back to byte 0x81, but code point 0x80 gives "?" because
// that slot belongs to 0x20AC.
static char byte_of(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(cp);
    }
    for (std::size_t i = 0; i < high_controls.size(); ++i) {
        const char32_t mapped = high_controls[i] != 0 ? high_controls[i] : 0x80 + i;
        if (mapped == cp) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

// Sets `lossless` false when a character (or a malformed sequence) had to become "?".
static std::string convert_utf8(std::string_view utf8, bool& lossless) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Stray continuation bytes and leads from 0xF8 up also get length 1, and the branch below
        // turns them into "?".
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 1;
        if (length == 1 || i + length > utf8.size()) {
            if (lead >= 0x80) {
                lossless = false;
            }
            out.push_back(lead < 0x80 ? static_cast<char>(lead) : '?');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead: the mask is 0x1F for length 2, 0x0F for 3 and 0x07
        // for 4.
        char32_t cp = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        const char byte = byte_of(cp);
        // A genuine "?" is a single byte and was handled above, so one that turns up here marks a
        // loss.
        if (byte == '?') {
            lossless = false;
        }
        out.push_back(byte);
        i += length;
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view utf8) {
    bool lossless = true;
    return convert_utf8(utf8, lossless);
}

std::optional<std::string> utf8_to_cp1252_exactly(std::string_view utf8) {
    bool lossless = true;
    std::string out = convert_utf8(utf8, lossless);
    if (!lossless) {
        return std::nullopt;
    }
    return out;
}

} // namespace velquist::platform
