// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/active_window.h"
#include "platform/key_state.h"

namespace velquist::app {

// The key state the chart's keys are read from, for the whole run: the system's own where the
// desktop has one (Windows, or an X display the program runs on), so keys pressed in the
// simulator count; elsewhere (Wayland) the keys pressed in the program's own windows.
platform::KeyState& system_key_state();

// The desktop's active window for the whole run, where the desktop tells it (Windows, or an X
// display the program runs on); null elsewhere.
platform::ActiveWindowSource* system_active_window();

} // namespace velquist::app
