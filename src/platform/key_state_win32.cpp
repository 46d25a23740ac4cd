// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_state_win32.h"

#include <windows.h>

namespace velquist::platform {

namespace {

class Win32KeyState final : public KeyState {
public:
    void refresh() override {}
    std::uint16_t query(std::uint8_t code) override {
        return static_cast<std::uint16_t>(GetAsyncKeyState(code));
    }
};

} // namespace

std::unique_ptr<KeyState> open_win32_key_state() {
    return std::make_unique<Win32KeyState>();
}

} // namespace velquist::platform
