// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11_virtual_keys.h"

#include <X11/keysym.h>
#include <array>
#include <optional>
#include <utility>

namespace velquist::platform {

namespace {

// Turns an X11 key, given as its two key symbols, into Windows virtual-key codes by trying rules
// in a fixed order: keypad digits first, then letters, digits and function keys computed from
// contiguous symbol ranges, then two tables searched from top to bottom. The first match decides
// the whole result. Apart from the keypad test, the rules look at the unshifted symbol alone.
// Nothing is stored between calls.
constexpr std::uint8_t vk_shift = 16;
constexpr std::uint8_t vk_control = 17;
constexpr std::uint8_t vk_alt = 18;
constexpr std::uint8_t vk_numpad_0 = 96;
constexpr std::uint8_t vk_f1 = 112;

// Keys whose symbol maps to one code.
constexpr std::array<std::pair<unsigned long, std::uint8_t>, 52> single_codes = {{
    {XK_BackSpace, 8},     {XK_Tab, 9},
    {XK_ISO_Left_Tab, 9},  {XK_Clear, 12},
    {XK_Return, 13},       {XK_KP_Enter, 13},
    {XK_Pause, 19},        {XK_Caps_Lock, 20},
    {XK_Escape, 27},       {XK_space, 32},
    {XK_Prior, 33},        {XK_Next, 34},
    {XK_End, 35},          {XK_Home, 36},
    {XK_Left, 37},         {XK_Up, 38},
    {XK_Right, 39},        {XK_Down, 40},
    {XK_Select, 41},       {XK_Print, 44},
    {XK_Execute, 43},      {XK_Insert, 45},
    {XK_Delete, 46},       {XK_Help, 47},
    {XK_Super_L, 91},      {XK_Super_R, 92},
    {XK_Menu, 93},         {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},      {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109}, {XK_KP_Decimal, 110},
    {XK_KP_Delete, 110},   {XK_KP_Divide, 111},
    {XK_Num_Lock, 144},    {XK_Scroll_Lock, 145},
    {XK_semicolon, 186},   {XK_equal, 187},
    {XK_comma, 188},       {XK_minus, 189},
    {XK_period, 190},      {XK_slash, 191},
    {XK_grave, 192},       {XK_bracketleft, 219},
    {XK_backslash, 220},   {XK_bracketright, 221},
    {XK_apostrophe, 222},  {XK_less, 226},
    {XK_Sys_Req, 44},      {XK_Cancel, 3},
    {XK_Break, 19},        {XK_Mode_switch, 165},
}};

// Modifiers: the side's own code and the code without a side.
constexpr std::array<std::pair<unsigned long, std::uint8_t>, 7> sided_modifiers = {{
    {XK_Shift_L, 160},
    {XK_Shift_R, 161},
    {XK_Control_L, 162},
    {XK_Control_R, 163},
    {XK_Alt_L, 164},
    {XK_Alt_R, 165},
    {XK_ISO_Level3_Shift, 165},
}};

std::uint8_t sideless(std::uint8_t sided) {
    switch (sided) {
    case 160:
    case 161:
        return vk_shift;
    case 162:
    case 163:
        return vk_control;
    // Reached by 164 and 165, the remaining codes in sided_modifiers; a code added there for
    // another modifier needs its own case.
    default:
        return vk_alt;
    }
}

std::optional<std::uint8_t> keypad_digit(unsigned long keysym) {
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        return static_cast<std::uint8_t>(vk_numpad_0 + (keysym - XK_KP_0));
    }
    // The index is the digit: XK_KP_Home sits at 7 and gives 96 + 7 = 103, the same as XK_KP_7.
    // Reordering the entries changes the codes.
    constexpr std::array<unsigned long, 10> without_num_lock = {
        XK_KP_Insert, XK_KP_End,   XK_KP_Down, XK_KP_Next, XK_KP_Left,
        XK_KP_Begin,  XK_KP_Right, XK_KP_Home, XK_KP_Up,   XK_KP_Prior};
    for (std::size_t digit = 0; digit < without_num_lock.size(); ++digit) {
        if (keysym == without_num_lock[digit]) {
            return static_cast<std::uint8_t>(vk_numpad_0 + digit);
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::uint8_t> virtual_keys_of(unsigned long unshifted, unsigned long shifted) {
    if (const auto digit = keypad_digit(unshifted)) {
        return {*digit};
    }
    // A key with XK_KP_Home unshifted has matched already; this catches one whose keypad digit
    // symbol sits only on the shifted level. XK_KP_Delete is no digit and falls through to 110 in
    // single_codes.
    if (const auto digit = keypad_digit(shifted)) {
        return {*digit};
    }
    if (unshifted >= XK_a && unshifted <= XK_z) {
        // Letter codes are the capitals' ASCII values, so XK_q gives 65 + 16 = 81.
        return {static_cast<std::uint8_t>('A' + (unshifted - XK_a))};
    }
    if (unshifted >= XK_A && unshifted <= XK_Z) {
        return {static_cast<std::uint8_t>(unshifted)};
    }
    if (unshifted >= XK_0 && unshifted <= XK_9) {
        return {static_cast<std::uint8_t>(unshifted)};
    }
    if (unshifted >= XK_F1 && unshifted <= XK_F24) {
        // XK_F5 gives 112 + 4 = 116.
        return {static_cast<std::uint8_t>(vk_f1 + (unshifted - XK_F1))};
    }
    for (const auto& [keysym, code] : sided_modifiers) {
        if (unshifted == keysym) {
            // The code without a side comes first: XK_Shift_R gives {16, 161}.
            return {sideless(code), code};
        }
    }
    for (const auto& [keysym, code] : single_codes) {
        if (unshifted == keysym) {
            return {code};
        }
    }
    return {};
}

} // namespace velquist::platform
