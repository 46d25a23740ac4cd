// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/focus_key_state.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

TEST(FocusKeyState, QtKeysGiveWindowsCodes) {
    struct Case {
        int key;
        bool keypad;
        std::optional<std::uint8_t> code;
    };
    // The keypad flag chooses between codes of the same Qt key: Key_1 is 49 in the main block and
    // 97 on the keypad, Key_Minus 189 and 109. A key without a code gives nullopt, not 0.
    const Case cases[] = {
        {Qt::Key_A, false, 65},      {Qt::Key_1, false, 49},
        {Qt::Key_1, true, 97},       {Qt::Key_Plus, true, 107},
        {Qt::Key_Minus, true, 109},  {Qt::Key_Minus, false, 189},
        {Qt::Key_F12, false, 123},   {Qt::Key_Shift, false, 16},
        {Qt::Key_Escape, false, 27}, {Qt::Key_VolumeMute, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(virtual_key_of(c.key, c.keypad), c.code);
    }
}

// The window is never handed to the key state, which has to notice the key events by itself.
TEST(FocusKeyState, KeysPressedInTheProgramsWindowsAreSeenOnce) {
    FocusKeyState keys;
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyPress(&window, Qt::Key_H);
    // Bit 0x8000 means the key is down, bit 0x0001 that it was pressed since the last query.
    // Asking uses up the low bit, so the second query of the same held key gives 0x8000.
    EXPECT_EQ(keys.query(72), 0x8001);
    EXPECT_EQ(keys.query(72), 0x8000);
    QTest::keyRelease(&window, Qt::Key_H);
    EXPECT_EQ(keys.query(72), 0x0000);
    QTest::keyPress(&window, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(keys.query(107), 0x8001);
    QTest::keyRelease(&window, Qt::Key_Plus, Qt::KeypadModifier);
}

} // namespace
} // namespace velquist::platform
