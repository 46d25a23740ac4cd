// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/key_state.h"

#include <QKeyEvent>
#include <QObject>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace velquist::platform {

// Where the desktop gives no system-wide key state (a Wayland session without X), the keys
// pressed while one of the program's windows has the focus, taken from its own key events. A key
// is taken by its place on the keyboard (Windows's own virtual key, or the key code), as the
// system-wide state takes it, so Shift+1 is the 1 key; only a key event without either is taken
// by its symbol.
class FocusKeyState final : public QObject, public KeyState {
    Q_OBJECT
public:
    // Watches every event of the application from now on.
    FocusKeyState();
    ~FocusKeyState() override;
    FocusKeyState(const FocusKeyState&) = delete;
    FocusKeyState& operator=(const FocusKeyState&) = delete;

    void refresh() override {}
    std::uint16_t query(std::uint8_t code) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void went(std::uint8_t code, bool down);
    std::optional<std::uint8_t> code_of(const QKeyEvent& key);

    std::array<bool, 256> m_down{};
    std::array<bool, 256> m_pressed_since{};
    // The code each key down now was pressed as, by its native scan code: its release comes with
    // whatever symbol the modifiers held then give (Shift let go first, or pressed meanwhile).
    std::map<std::uint32_t, std::uint8_t> m_code_of_scan;
};

// The Windows virtual-key code of a key event's key; nullopt for a key Windows has no code for.
std::optional<std::uint8_t> virtual_key_of(int qt_key, bool on_keypad);

// The Windows virtual-key code of the key's place on the keyboard, from what the system tells of
// the event (Windows's own code, elsewhere the key code); nullopt when it tells nothing.
std::optional<std::uint8_t> native_virtual_key(const QKeyEvent& key);

} // namespace velquist::platform
