// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/key_state.h"

#include <memory>

namespace velquist::platform {

// The system's own asynchronous key state, one query a code; a held key's repeats are not new
// presses.
std::unique_ptr<KeyState> open_win32_key_state();

} // namespace velquist::platform
