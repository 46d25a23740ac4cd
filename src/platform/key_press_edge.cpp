// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_press_edge.h"

#include "platform/key_state.h"

namespace velquist::platform {

// Keeps a state word's down bit and lets its pressed-since bit through only if this code was up at
// the previous query.
std::uint16_t KeyPressEdge::filter(std::uint8_t code, std::uint16_t word) {
    const bool down = (word & key_down_now) != 0;
    auto filtered = static_cast<std::uint16_t>(word & key_down_now);
    if ((word & key_pressed_since) != 0 && !m_down_at_last_query[code]) {
        filtered |= key_pressed_since;
    }
    // Stored only after the test above, which needs the previous query's state.
    m_down_at_last_query[code] = down;
    return filtered;
}

} // namespace velquist::platform
