// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/key_state.h"

#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace velquist::keyboard {

// "Change key assigment": waits for a key and hands it over on "Ok". From opening to closing it
// reads the system-wide key state whenever the state's descriptor wakes it (Get_New_Key_Waker),
// or, where the state can only be polled, every millisecond (its Get_New_Key timer); a later
// press replaces an earlier one. The double click that opened it and keys already down at its
// opening are not taken. A dialog of the window `over`, so the desktop keeps it above that window.
// `on_closed` runs once, however it closes.
class KeyCaptureWindow : public QWidget {
    Q_OBJECT
public:
    KeyCaptureWindow(QWidget* over, platform::KeyState& keys,
                     std::function<void(std::int32_t code)> on_assigned,
                     std::function<void()> on_closed);

    std::int32_t captured_key() const { return m_captured; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void poll();
    void try_again();
    void accept_key();

    platform::KeyState& m_keys;
    std::function<void(std::int32_t)> m_on_assigned;
    std::function<void()> m_on_closed;
    std::int32_t m_captured = 0;
    QTimer m_get_new_key;
    QSocketNotifier* m_waker = nullptr;
    QLineEdit* m_key_box = nullptr;
};

} // namespace velquist::keyboard
