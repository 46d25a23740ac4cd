// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/key_state.h"

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace velquist::testing {

// Keys pressed and released by the test; the state words follow the system's rules: a press
// sets the pressed-since bit until that key is next queried. A waking one has a pipe for its
// descriptor, written to by each press and read empty by refresh(), as a system's event
// connection would be.
class FakeKeyState final : public platform::KeyState {
public:
    enum class Wakes { no, yes };

    explicit FakeKeyState(Wakes wakes = Wakes::no) {
#ifdef _WIN32
        // Windows's key state has no descriptor to wake on.
        static_cast<void>(wakes);
#else
        if (wakes == Wakes::yes && pipe2(m_pipe, O_NONBLOCK) != 0) {
            m_pipe[0] = m_pipe[1] = -1;
        }
#endif
    }
    ~FakeKeyState() override {
        for (const int end : m_pipe) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    FakeKeyState(const FakeKeyState&) = delete;
    FakeKeyState& operator=(const FakeKeyState&) = delete;

    void press(std::uint8_t code) {
        m_pressed_since[code] = true;
        m_down[code] = true;
        if (m_pipe[1] >= 0) {
            const char event = 1;
            static_cast<void>(write(m_pipe[1], &event, 1));
        }
    }
    void release(std::uint8_t code) {
        m_down[code] = false;
    }

    void refresh() override {
        ++refreshes;
        char events[64];
        while (m_pipe[0] >= 0 && read(m_pipe[0], events, sizeof events) > 0) {
        }
    }
    std::uint16_t query(std::uint8_t code) override {
        const auto word =
            static_cast<std::uint16_t>((m_down[code] ? platform::key_down_now : 0) |
                                       (m_pressed_since[code] ? platform::key_pressed_since : 0));
        m_pressed_since[code] = false;
        ++queries;
        return word;
    }
    int wake_descriptor() const override {
        return m_pipe[0];
    }

    int refreshes = 0;
    int queries = 0;

private:
    std::array<bool, 256> m_down{};
    std::array<bool, 256> m_pressed_since{};
    int m_pipe[2] = {-1, -1};
};

} // namespace velquist::testing
