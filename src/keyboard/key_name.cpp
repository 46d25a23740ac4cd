// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_name.h"

#include <array>
#include <string_view>

namespace velquist::keyboard {

namespace {

// Names a key by searching a table of runs, each holding its first code and the names of the codes
// after it. key_name turns a code into an offset within each run in turn and takes the first name
// found there. A code without one falls through to its own single character.
struct NamedRange {
    std::int32_t first = 0;
    // Slots the initializer leaves out are empty views, so no length is stored; the F1 run fills
    // all 24.
    std::array<std::string_view, 24> names;
};

// Runs of consecutive codes with names of their own; a run ends at its first empty name.
constexpr std::array<NamedRange, 13> named_ranges = {{
    {1, {"[LBUTTON]", "[RIGHT BUTTON]", "[CANCEL]", "[MBUTTON]"}},
    {8, {"[BACKSPACE]", "[TAB]"}},
    {12, {"[CLEAR]", "[RETURN]"}},
    {16, {"[SHIFT]", "[CONTROL]", "[ALT]", "[PAUSE]", "[CAPS LOCK]"}},
    {27, {"[ESCAPE]"}},
    {32,
     {"[SPACE]", "[PG UP]", "[PG DOWN]", "[END]", "[HOME]", "[LEFT]", "[UP]", "[RIGHT]", "[DOWN]",
      "[SELECT]", "[PRINT]", "[EXECUTE]", "[PRINT SCREEN]", "[INSERT]", "[DELETE]", "[HELP]"}},
    {96,
     {"[NUMPAD 0]", "[NUMPAD 1]", "[NUMPAD 2]", "[NUMPAD 3]", "[NUMPAD 4]", "[NUMPAD 5]",
      "[NUMPAD 6]", "[NUMPAD 7]", "[NUMPAD 8]", "[NUMPAD 9]"}},
    {106, {"[MULTIPLY]", "[PLUS]", "[SEPARATOR]", "[SUBSTRACT]", "[DECIMAL]", "[DIVIDE]"}},
    {112, {"[F1]",  "[F2]",  "[F3]",  "[F4]",  "[F5]",  "[F6]",  "[F7]",  "[F8]",
           "[F9]",  "[F10]", "[F11]", "[F12]", "[F13]", "[F14]", "[F15]", "[F16]",
           "[F17]", "[F18]", "[F19]", "[F20]", "[F21]", "[F22]", "[F23]", "[F24]"}},
    {144, {"[VERR NUM]", "[SCROLL LOCK]"}},
    {160,
     {"[LEFT SHIFT]", "[RIGHT SHIFT]", "[LEFT CONTROL]", "[RIGHT CONTROL]", "[LEFT ALT]",
      "[RIGHT ALT]"}},
    {229, {"[PROCESS KEY]"}},
    {246,
     {"[ATTN]", "[CRSEL]", "[EXSEL]", "[EREOF]", "[PLAY]", "[ZOOM]", "[NONAME]", "[PA1]",
      "[OEM CLEAR]"}},
}};

} // namespace

std::string key_name(std::int32_t code) {
    // This also keeps the cast at the end from wrapping: 321 would otherwise come out as "A", code
    // 65.
    if (code < 0 || code > 255) {
        return {};
    }
    for (const NamedRange& range : named_ranges) {
        const std::int32_t index = code - range.first;
        // Code 13 has offset 12 in the run at 1 and 5 in the run at 8, both empty slots, then 1 in
        // the run at 12: "[RETURN]".
        if (index >= 0 && index < static_cast<std::int32_t>(range.names.size()) &&
            !range.names[static_cast<std::size_t>(index)].empty()) {
            return std::string(range.names[static_cast<std::size_t>(index)]);
        }
    }
    // Code 0 gives a string holding one NUL character, not an empty string.
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

} // namespace velquist::keyboard
