// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_state_win32.h"

#include "platform/key_press_edge.h"

#include <windows.h>

namespace velquist::platform {

namespace {

class Win32KeyState final : public KeyState {
public:
    void refresh() override {}
    std::uint16_t query(std::uint8_t code) override {
        return m_edges.filter(code, static_cast<std::uint16_t>(GetAsyncKeyState(code)));
    }

private:
    KeyPressEdge m_edges;
};

} // namespace

std::unique_ptr<KeyState> open_win32_key_state() {
    return std::make_unique<Win32KeyState>();
}

} // namespace velquist::platform
