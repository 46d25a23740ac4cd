// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/key_state.h"

#include <array>
#include <cstdint>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velquist::testing {

#ifndef _WIN32
// Stands in for a system's event connection: readable after each signal until drained.
class WakePipe {
public:
    explicit WakePipe(bool open) {
        if (open && pipe2(m_ends, O_NONBLOCK) != 0) {
            m_ends[0] = m_ends[1] = -1;
        }
    }
    ~WakePipe() {
        for (const int end : m_ends) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    void signal() {
        if (m_ends[1] >= 0) {
            const char event = 1;
            static_cast<void>(write(m_ends[1], &event, 1));
        }
    }
    void drain() {
        char events[64];
        while (m_ends[0] >= 0 && read(m_ends[0], events, sizeof events) > 0) {
        }
    }
    int descriptor() const { return m_ends[0]; }

private:
    int m_ends[2] = {-1, -1};
};
#else
// Windows has no descriptor to wake on: there the fake never wakes.
class WakePipe {
public:
    explicit WakePipe(bool) {}
    void signal() {}
    void drain() {}
    int descriptor() const { return -1; }
};
#endif

// Keys pressed and released by the test; the state words follow the system's rules: a press
// sets the pressed-since bit until that key is next queried. A waking one has a pipe for its
// descriptor, written to by each press and read empty by refresh(), as a system's event
// connection would be.
class FakeKeyState final : public platform::KeyState {
public:
    enum class Wakes { no, yes };

    explicit FakeKeyState(Wakes wakes = Wakes::no)
        : m_wake(wakes == Wakes::yes) {}

    void press(std::uint8_t code) {
        m_pressed_since[code] = true;
        m_down[code] = true;
        m_wake.signal();
    }
    void release(std::uint8_t code) { m_down[code] = false; }

    void refresh() override {
        ++refreshes;
        m_wake.drain();
    }
    std::uint16_t query(std::uint8_t code) override {
        const auto word =
            static_cast<std::uint16_t>((m_down[code] ? platform::key_down_now : 0) |
                                       (m_pressed_since[code] ? platform::key_pressed_since : 0));
        m_pressed_since[code] = false;
        ++queries;
        return word;
    }
    int wake_descriptor() const override { return m_wake.descriptor(); }

    int refreshes = 0;
    int queries = 0;

private:
    std::array<bool, 256> m_down{};
    std::array<bool, 256> m_pressed_since{};
    WakePipe m_wake;
};

} // namespace velquist::testing
