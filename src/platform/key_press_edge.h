// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace velquist::platform {

// Wine sets a key's pressed-since bit on every autorepeat of a held key, so that bit alone would
// fire a held key again and again. This keeps each code's down state at its previous query and
// passes the pressed-since bit on only for a key that was seen up there: a press counts once, and
// again only after the key was released.
class KeyPressEdge {
public:
    // The state word `word` just read for `code`, with a repeat's pressed-since bit taken out.
    std::uint16_t filter(std::uint8_t code, std::uint16_t word);

private:
    std::array<bool, 256> m_down_at_last_query{};
};

} // namespace velquist::platform
