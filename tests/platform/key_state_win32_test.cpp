// SPDX-License-Identifier: GPL-3.0-or-later
// The system's asynchronous key state, keys typed through the system's own input queue.
#include "platform/key_state_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace velquist::platform {
namespace {

void send_key(WORD code, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

TEST(KeyStateWin32, AKeyIsDownAndFreshUntilAskedThenReleased) {
    const std::unique_ptr<KeyState> keys = open_win32_key_state();
    static_cast<void>(keys->query('H')); // forget earlier presses
    send_key('H', true);
    keys->refresh();
    EXPECT_EQ(keys->query('H') & key_down_now, key_down_now);
    send_key('H', false);
    EXPECT_EQ(keys->query('H') & key_down_now, 0);
}

// Wine marks every autorepeat of a held key as pressed since the last query.
TEST(KeyStateWin32, AHeldKeysRepeatsAreNoNewPress) {
    constexpr std::uint16_t fresh = key_down_now | key_pressed_since;
    const std::unique_ptr<KeyState> keys = open_win32_key_state();
    static_cast<void>(keys->query('J'));
    send_key('J', true);
    EXPECT_EQ(keys->query('J'), fresh);
    send_key('J', true);
    EXPECT_EQ(keys->query('J'), key_down_now);
    send_key('J', false);
    EXPECT_EQ(keys->query('J') & key_down_now, 0);
    send_key('J', true);
    EXPECT_EQ(keys->query('J'), fresh);
    send_key('J', false);
}

} // namespace
} // namespace velquist::platform
