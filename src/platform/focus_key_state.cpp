// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/focus_key_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace velquist::platform {

namespace {

constexpr std::uint8_t vk_numpad_0 = 96;
constexpr std::uint8_t vk_f1 = 112;

constexpr std::array<std::pair<int, std::uint8_t>, 38> named_keys = {{
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},      {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},        {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},         {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Select, 41},     {Qt::Key_Print, 44},       {Qt::Key_Execute, 43},
    {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},      {Qt::Key_Help, 47},
    {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144},    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187},      {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},     {Qt::Key_Period, 190},     {Qt::Key_Slash, 191},
    {Qt::Key_QuoteLeft, 192}, {Qt::Key_Apostrophe, 222},
}};

constexpr std::array<std::pair<int, std::uint8_t>, 6> keypad_operators = {{
    {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},
    {Qt::Key_Comma, 110},
    {Qt::Key_Slash, 111},
}};

std::optional<std::uint8_t> button_code(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::uint8_t> virtual_key_of(int qt_key, bool on_keypad) {
    if (on_keypad) {
        if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
            return static_cast<std::uint8_t>(vk_numpad_0 + (qt_key - Qt::Key_0));
        }
        for (const auto& [key, code] : keypad_operators) {
            if (key == qt_key) {
                return code;
            }
        }
    }
    if ((qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) ||
        (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)) {
        return static_cast<std::uint8_t>(qt_key);
    }
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) {
        return static_cast<std::uint8_t>(vk_f1 + (qt_key - Qt::Key_F1));
    }
    for (const auto& [key, code] : named_keys) {
        if (key == qt_key) {
            return code;
        }
    }
    return std::nullopt;
}

FocusKeyState::FocusKeyState() {
    qApp->installEventFilter(this);
}

// Kept for the whole run, it may outlive the application object.
FocusKeyState::~FocusKeyState() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

std::uint16_t FocusKeyState::query(std::uint8_t code) {
    const auto word = static_cast<std::uint16_t>((m_down[code] ? key_down_now : 0) |
                                                 (m_pressed_since[code] ? key_pressed_since : 0));
    m_pressed_since[code] = false;
    return word;
}

bool FocusKeyState::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->isAutoRepeat()) {
            break;
        }
        if (const auto code = code_of(*key)) {
            went(*code, event->type() == QEvent::KeyPress);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (const auto code = button_code(static_cast<const QMouseEvent*>(event)->button())) {
            went(*code, event->type() == QEvent::MouseButtonPress);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

std::optional<std::uint8_t> FocusKeyState::code_of(const QKeyEvent& key) {
    const std::uint32_t scan = key.nativeScanCode();
    if (key.type() == QEvent::KeyRelease && scan != 0) {
        const auto pressed = m_code_of_scan.find(scan);
        if (pressed != m_code_of_scan.end()) {
            const std::uint8_t code = pressed->second;
            m_code_of_scan.erase(pressed);
            return code;
        }
    }
    std::optional<std::uint8_t> code = native_virtual_key(key);
    if (!code) {
        code = virtual_key_of(key.key(), key.modifiers() & Qt::KeypadModifier);
    }
    if (code && scan != 0 && key.type() == QEvent::KeyPress) {
        m_code_of_scan[scan] = *code;
    }
    return code;
}

void FocusKeyState::went(std::uint8_t code, bool down) {
    if (down && !m_down[code]) {
        m_pressed_since[code] = true;
    }
    m_down[code] = down;
}

} // namespace velquist::platform
