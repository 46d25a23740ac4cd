// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace velquist::platform {

// The Windows virtual-key codes a physical key stands for, from the key symbols of its first two
// levels (unshifted, then shifted): Shift+1 is still 49, since only the unshifted symbol names a
// digit or letter, while a keypad key is its digit whichever level holds it, as with Num Lock
// on. A left or right modifier also counts as the modifier without a side, as Windows reports
// both. Empty for a key Windows has no code for.
std::vector<std::uint8_t> virtual_keys_of(unsigned long unshifted, unsigned long shifted);

} // namespace velquist::platform
