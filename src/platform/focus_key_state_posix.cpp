// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/focus_key_state.h"
#include "platform/key_positions.h"

namespace velquist::platform {

// Looks a key event's scan code up by keyboard position; a scan code of 0 gives nullopt without a
// lookup.
std::optional<std::uint8_t> native_virtual_key(const QKeyEvent& key) {
    const std::uint32_t scan = key.nativeScanCode();
    return scan != 0 ? virtual_key_at(scan) : std::nullopt;
}

} // namespace velquist::platform
