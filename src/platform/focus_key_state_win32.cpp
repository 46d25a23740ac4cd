// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/focus_key_state.h"

namespace velquist::platform {

// Takes Qt's native virtual key as it is when it lies in 1 to 255, else nullopt: cast to a byte,
// 256 would become 0.
std::optional<std::uint8_t> native_virtual_key(const QKeyEvent& key) {
    const std::uint32_t native = key.nativeVirtualKey();
    if (native > 0 && native < 256) {
        return static_cast<std::uint8_t>(native);
    }
    return std::nullopt;
}

} // namespace velquist::platform
