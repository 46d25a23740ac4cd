// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/key_state.h"

#include <memory>

namespace velquist::platform {

// The key state of the whole X display, whichever window has the focus: raw key and button
// events of every device, taken as they come, so a poll costs no round trip to the server and a
// press between two polls is not lost. Null when there is no X display or it lacks the input
// extension.
std::unique_ptr<KeyState> open_x11_key_state();

} // namespace velquist::platform
