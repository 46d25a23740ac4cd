// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_name.h"

#include <gtest/gtest.h>

namespace velquist::keyboard {
namespace {

// Checks key_name, which turns a key code into the text shown for that key, one table row at a
// time. Codes with a name of their own come back in square brackets, while the other codes from 0
// to 255 come back as the single character of that value, so 65 gives A and 5 gives the byte 0x05.
TEST(KeyName, NamedKeysAndSingleCharacters) {
    struct Case {
        std::int32_t code;
        std::string name;
    };
    // Code 0 needs the explicit length, because a plain "\0" literal would convert to an empty
    // string, the result kept for codes outside the table.
    const Case cases[] = {
        {0, std::string(1, '\0')},
        {1, "[LBUTTON]"},
        {4, "[MBUTTON]"},
        {5, "\x05"},
        {8, "[BACKSPACE]"},
        {9, "[TAB]"},
        {10, "\n"},
        {12, "[CLEAR]"},
        {13, "[RETURN]"},
        {16, "[SHIFT]"},
        {20, "[CAPS LOCK]"},
        {21, "\x15"},
        {27, "[ESCAPE]"},
        {31, "\x1F"},
        {32, "[SPACE]"},
        {44, "[PRINT SCREEN]"},
        {47, "[HELP]"},
        {48, "0"},
        {49, "1"},
        {65, "A"},
        {91, "["},
        {95, "_"},
        {96, "[NUMPAD 0]"},
        {105, "[NUMPAD 9]"},
        {106, "[MULTIPLY]"},
        {107, "[PLUS]"},
        {109, "[SUBSTRACT]"},
        {111, "[DIVIDE]"},
        {112, "[F1]"},
        {135, "[F24]"},
        {136, "\x88"},
        {143, "\x8F"},
        {144, "[VERR NUM]"},
        {145, "[SCROLL LOCK]"},
        {146, "\x92"},
        {160, "[LEFT SHIFT]"},
        {165, "[RIGHT ALT]"},
        {166, "\xA6"},
        {228, "\xE4"},
        {229, "[PROCESS KEY]"},
        {230, "\xE6"},
        {245, "\xF5"},
        {246, "[ATTN]"},
        {254, "[OEM CLEAR]"},
        {255, "\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(key_name(c.code), c.name);
    }
}

TEST(KeyName, ACodeOutsideTheTableHasNoName) {
    // -1 and 256 sit just outside the two ends of the table.
    for (const std::int32_t code : {-1, 256, 100000, -2147483647 - 1}) {
        EXPECT_EQ(key_name(code), "") << code;
    }
}

} // namespace
} // namespace velquist::keyboard
