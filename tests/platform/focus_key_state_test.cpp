// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/focus_key_state.h"
#include "platform/key_positions.h"

#include <QApplication>
#include <QKeyEvent>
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

TEST(FocusKeyState, KeysPressedInTheProgramsWindowsAreSeenOnce) {
    FocusKeyState keys;
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyPress(&window, Qt::Key_H);
    EXPECT_EQ(keys.query(72), 0x8001);
    EXPECT_EQ(keys.query(72), 0x8000);
    QTest::keyRelease(&window, Qt::Key_H);
    EXPECT_EQ(keys.query(72), 0x0000);
    QTest::keyPress(&window, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(keys.query(107), 0x8001);
    QTest::keyRelease(&window, Qt::Key_Plus, Qt::KeypadModifier);
}

// The places are X11 key codes; Windows names a key's place by its virtual key.
#ifndef _WIN32
// As a desktop delivers keys: with their key code (X11 and Wayland give the XKB one), and the
// symbol the modifiers make of it.
QKeyEvent key_event(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, std::uint32_t scan,
                    const QString& text) {
    return QKeyEvent(type, key, modifiers, scan, 0, 0, text);
}

TEST(FocusKeyState, KeysAreTakenByTheirPlaceNotTheirSymbol) {
    constexpr std::uint32_t key_1 = 10;
    constexpr std::uint32_t key_equal = 21;
    constexpr std::uint32_t left_shift = 50;
    FocusKeyState keys;
    QWidget window;
    auto send = [&window](QKeyEvent event) {
        QApplication::sendEvent(&window, &event);
    };

    // Shift+1 types "!" and is still the 1 key.
    send(key_event(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, left_shift, {}));
    send(key_event(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, key_1, "!"));
    EXPECT_EQ(keys.query(49), 0x8001);
    EXPECT_EQ(keys.query(16), 0x8001);
    // Shift let go first: the 1 key is released as "1" and is up again.
    send(key_event(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, left_shift, {}));
    send(key_event(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, key_1, "1"));
    EXPECT_EQ(keys.query(49), 0x0000);

    // Pressed unshifted and released with Shift held: up again, so the next press counts.
    send(key_event(QEvent::KeyPress, Qt::Key_Equal, Qt::NoModifier, key_equal, "="));
    EXPECT_EQ(keys.query(187), 0x8001);
    send(key_event(QEvent::KeyRelease, Qt::Key_Plus, Qt::ShiftModifier, key_equal, "+"));
    EXPECT_EQ(keys.query(187), 0x0000);
    send(key_event(QEvent::KeyPress, Qt::Key_Equal, Qt::NoModifier, key_equal, "="));
    EXPECT_EQ(keys.query(187), 0x8001);
    send(key_event(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, key_equal, "="));
}
#endif

TEST(FocusKeyState, KeyCodesOfThePcKeyboard) {
    const struct {
        std::uint32_t keycode;
        std::optional<std::uint8_t> code;
    } cases[] = {
        {9, 27},           {10, 49},          {19, 48},
        {20, 189},         {24, 81},          {38, 65},
        {52, 90},          {65, 32},          {67, 112},
        {96, 123},         {79, 103},         {86, 107},
        {82, 109},         {90, 96},          {113, 37},
        {114, 39},         {111, 38},         {116, 40},
        {0, std::nullopt}, {8, std::nullopt}, {255, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keycode);
        EXPECT_EQ(virtual_key_at(c.keycode), c.code);
    }
}

} // namespace
} // namespace velquist::platform
