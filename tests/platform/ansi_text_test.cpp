// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi_text.h"

#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

TEST(AnsiText, Windows1252ToUtf8) {
    // 0xFC is U+00FC, which UTF-8 spells as the two bytes C3 BC; the rest of the name is ASCII and
    // passes unchanged.
    EXPECT_EQ(cp1252_to_utf8("Z\xFCrich"), "Z\xC3\xBCrich");
    // Latin-1 has a control character at 0x80, Windows-1252 the euro sign U+20AC, so a plain
    // widening of the byte would fail here.
    EXPECT_EQ(cp1252_to_utf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(cp1252_to_utf8("S\x8A"), "S\xC5\xA0");
}

TEST(AnsiText, EveryByteSurvivesARoundTrip) {
    std::string all;
    // Starts at 1, so the zero byte is not covered. Bytes such as 0x81, to which Windows-1252
    // assigns no character, are included and must come back too.
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

TEST(AnsiText, UnrepresentableCharactersBecomeQuestionMarks) {
    // Two characters of three bytes each give two marks: one for a character, not one for a byte.
    EXPECT_EQ(utf8_to_cp1252("\xE6\x9D\xB1\xE4\xBA\xAC"), "??");
    EXPECT_EQ(utf8_to_cp1252("a\xC3"), "a?");
}

// A name either keeps every character or is refused whole; a "?" of its own is no loss.
TEST(AnsiText, ExactConversionRefusesWhatWindows1252CannotHold) {
    struct Case {
        const char* utf8;
        std::optional<std::string> cp1252;
    };
    // The first literals are split before "chargements" because a hex escape takes in the hex
    // digits that follow it: \xA9c would be read as one number.
    const Case cases[] = {
        {"T\xC3\xA9l\xC3\xA9"
         "chargements",
         "T\xE9l\xE9"
         "chargements"},
        {"\xE2\x82\xAC 5?", "\x80 5?"},
        {"", ""},
        {"\xCE\xA9mega", std::nullopt},
        {"a\xC3", std::nullopt},
        {"\xF0\x9F\x9B\xA9", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8_to_cp1252_exactly(c.utf8), c.cp1252);
    }
}

} // namespace
} // namespace velquist::platform
