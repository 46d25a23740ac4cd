// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/key_state.h"

#include <array>
#include <cstdint>

namespace velquist::testing {

// Keys pressed and released by the test; the state words follow the system's rules: a press
// sets the pressed-since bit until that key is next queried.
class FakeKeyState final : public platform::KeyState {
public:
    void press(std::uint8_t code) {
        m_pressed_since[code] = true;
        m_down[code] = true;
    }
    void release(std::uint8_t code) { m_down[code] = false; }

    void refresh() override { ++refreshes; }
    std::uint16_t query(std::uint8_t code) override {
        const auto word =
            static_cast<std::uint16_t>((m_down[code] ? platform::key_down_now : 0) |
                                       (m_pressed_since[code] ? platform::key_pressed_since : 0));
        m_pressed_since[code] = false;
        ++queries;
        return word;
    }

    int refreshes = 0;
    int queries = 0;

private:
    std::array<bool, 256> m_down{};
    std::array<bool, 256> m_pressed_since{};
};

} // namespace velquist::testing
