// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace velquist::platform {

// The asynchronous state word of a Windows virtual-key code: 0x8000 while the key is down,
// 0x0001 when it was pressed since the previous query of that key.
inline constexpr std::uint16_t key_down_now = 0x8000;
inline constexpr std::uint16_t key_pressed_since = 0x0001;

// The system-wide keyboard and mouse-button state, whichever window has the focus.
class KeyState {
public:
    virtual ~KeyState() = default;
    // Takes the system's state once for the queries that follow, so that a poll of all 256 codes
    // costs one look at the system where the system allows it.
    virtual void refresh() = 0;
    // The state word of `code`; asking clears its pressed-since bit.
    virtual std::uint16_t query(std::uint8_t code) = 0;
    // A descriptor that turns readable when the system has key events for refresh() to take, and
    // stays readable until refresh() has taken them, so that a poller can sleep until a key moves;
    // -1 where the state can only be polled.
    virtual int wake_descriptor() const { return -1; }
};

} // namespace velquist::platform
