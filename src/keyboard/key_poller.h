// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/key_state.h"
#include "settings/settings_record.h"

#include <cstdint>
#include <vector>

namespace velquist::keyboard {

// The chart commands a key can run, in the order in which a key is matched against them.
enum class KeyCommand { Departure, Destination, ZoomIn, ZoomOut, Pause, ShowHide, Follow };

// The codes the settings assign to a command, ascending, each once; codes stored outside 0..255
// are left out, so they never match.
std::vector<std::uint8_t> assigned_codes(const settings::SettingsRecord& record);

// One poll of the assigned codes, ascending (asking the system costs a call a code, so only they
// are asked): a key whose state word is exactly down-now and pressed-since runs the first command
// assigned to it. Several keys fresh in one poll each give their command, in code order.
std::vector<KeyCommand> poll_keys(platform::KeyState& keys, const settings::SettingsRecord& record);

// The capture of a new key: the highest code above 4 that is fresh in this poll, or 0.
std::int32_t capture_key(platform::KeyState& keys);

} // namespace velquist::keyboard
