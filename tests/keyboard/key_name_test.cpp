// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_name.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <string>

namespace velquist::keyboard {
namespace {

// Checks the text that key_name gives for a key code, first on sampled codes and then on the whole
// range from 0 to 255. A code in that range has either a bracketed name or a string of one
// character with the code's own value. Codes outside it give an empty string. The samples sit
// mostly at the edges of the named runs, where a shift by one shows.
TEST(KeyName, NamedKeysAndSingleCharacters) {
    struct Case {
        std::int32_t code;
        std::string name;
    };
    // Code 0 is expected as a string of length one holding a zero byte; written as a plain literal
    // it would end at that byte and compare as empty.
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

// Every code of 0..255 against the names as the key windows list them, written out here on their
// own: a name moved by one code (the arrows among them) fails here even where the sampled cases
// above miss it.
TEST(KeyName, TheWholeTableFromZeroTo255) {
    std::map<int, std::string> named = {
        {1, "[LBUTTON]"},       {2, "[RIGHT BUTTON]"}, {3, "[CANCEL]"},     {4, "[MBUTTON]"},
        {8, "[BACKSPACE]"},     {9, "[TAB]"},          {12, "[CLEAR]"},     {13, "[RETURN]"},
        {16, "[SHIFT]"},        {17, "[CONTROL]"},     {18, "[ALT]"},       {19, "[PAUSE]"},
        {20, "[CAPS LOCK]"},    {27, "[ESCAPE]"},      {144, "[VERR NUM]"}, {145, "[SCROLL LOCK]"},
        {229, "[PROCESS KEY]"},
    };
    // Gives consecutive codes to the names, starting at first: run(246, ...) with nine names fills
    // 246 to 254. A name left out of a list would shift the ones after it.
    auto run = [&named](int first, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            named[first++] = name;
        }
    };
    run(32, {"[SPACE]", "[PG UP]", "[PG DOWN]", "[END]", "[HOME]", "[LEFT]", "[UP]", "[RIGHT]",
             "[DOWN]", "[SELECT]", "[PRINT]", "[EXECUTE]", "[PRINT SCREEN]", "[INSERT]", "[DELETE]",
             "[HELP]"});
    run(106, {"[MULTIPLY]", "[PLUS]", "[SEPARATOR]", "[SUBSTRACT]", "[DECIMAL]", "[DIVIDE]"});
    run(160, {"[LEFT SHIFT]", "[RIGHT SHIFT]", "[LEFT CONTROL]", "[RIGHT CONTROL]", "[LEFT ALT]",
              "[RIGHT ALT]"});
    run(246, {"[ATTN]", "[CRSEL]", "[EXSEL]", "[EREOF]", "[PLAY]", "[ZOOM]", "[NONAME]", "[PA1]",
              "[OEM CLEAR]"});
    for (int digit = 0; digit <= 9; ++digit) {
        named[96 + digit] = "[NUMPAD " + std::to_string(digit) + "]";
    }
    // F1 is 112 and F24 is 135, hence the base of 111.
    for (int f = 1; f <= 24; ++f) {
        named[111 + f] = "[F" + std::to_string(f) + "]";
    }
    // The map keeps one entry for each code, so the sum of 88 is reached only if no two groups
    // claim the same code. An overlap would silently replace a name and stops the test here.
    ASSERT_EQ(named.size(), 17u + 16u + 6u + 6u + 9u + 10u + 24u);
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        const auto found = named.find(code);
        // The other 168 codes stand for themselves as a single byte, also above 127: 200 gives
        // "\xC8".
        const std::string expected =
            found != named.end() ? found->second : std::string(1, static_cast<char>(code));
        EXPECT_EQ(key_name(code), expected);
    }
}

TEST(KeyName, ACodeOutsideTheTableHasNoName) {
    // -1 and 256 are the nearest codes outside the table. The last value is the smallest 32-bit
    // integer, written as a subtraction because 2147483648 does not fit an int.
    for (const std::int32_t code : {-1, 256, 100000, -2147483647 - 1}) {
        EXPECT_EQ(key_name(code), "") << code;
    }
}

} // namespace
} // namespace velquist::keyboard
