// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11_virtual_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

// X's own value for a level of a key that carries no symbol.
constexpr unsigned long no_symbol = 0;

TEST(X11VirtualKeys, KeysymsOfBothLevelsGiveWindowsCodes) {
    struct Case {
        const char* name;
        unsigned long unshifted;
        unsigned long shifted;
        std::vector<std::uint8_t> codes;
    };
    // Which level decides depends on the key. In the main block it is the unshifted one: XK_1
    // under an exclamation mark gives 49. On the keypad the digit sits on the shifted level, so
    // XK_KP_End with XK_KP_1 gives 97, not a code for End.
    const Case cases[] = {
        {"letter", XK_a, XK_A, {65}},
        {"last letter", XK_z, XK_Z, {90}},
        {"digit one, exclamation mark above it", XK_1, XK_exclam, {49}},
        {"digit zero", XK_0, XK_parenright, {48}},
        {"keypad plus", XK_KP_Add, XK_KP_Add, {107}},
        {"keypad minus", XK_KP_Subtract, XK_KP_Subtract, {109}},
        {"keypad 1 without Num Lock", XK_KP_End, XK_KP_1, {97}},
        {"keypad 7", XK_KP_Home, XK_KP_7, {103}},
        {"keypad 0", XK_KP_Insert, XK_KP_0, {96}},
        {"keypad decimal", XK_KP_Delete, XK_KP_Decimal, {110}},
        {"F1", XK_F1, no_symbol, {112}},
        {"F24", XK_F24, no_symbol, {135}},
        {"left shift", XK_Shift_L, no_symbol, {16, 160}},
        {"right control", XK_Control_R, no_symbol, {17, 163}},
        {"left alt", XK_Alt_L, XK_Meta_L, {18, 164}},
        {"alt gr", XK_ISO_Level3_Shift, no_symbol, {18, 165}},
        {"page up", XK_Prior, no_symbol, {33}},
        {"space", XK_space, no_symbol, {32}},
        {"return", XK_Return, no_symbol, {13}},
        {"escape", XK_Escape, no_symbol, {27}},
        {"minus key of the main block", XK_minus, XK_underscore, {189}},
        {"a key Windows has no code for", XK_Hyper_L, no_symbol, {}},
        {"no symbol", no_symbol, no_symbol, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Vectors compare in order, so a modifier must give its general code before the one for
        // its side: left Shift is 16, then 160. A key without a Windows code gives an empty list,
        // not a zero.
        EXPECT_EQ(virtual_keys_of(c.unshifted, c.shifted), c.codes);
    }
}

} // namespace
} // namespace velquist::platform
