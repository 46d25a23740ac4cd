// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace velquist::platform {

// The Windows virtual-key code of the key at an XKB key code (the Linux kernel's key number plus
// 8, which X11 and Wayland both hand on as the key event's native scan code), taken from the
// key's place on a PC keyboard and not from the symbol it types: Shift+1 is still the 1 key, 49.
// nullopt for a key code of no key Windows has a code for.
std::optional<std::uint8_t> virtual_key_at(std::uint32_t xkb_keycode);

} // namespace velquist::platform
