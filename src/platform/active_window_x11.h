// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/active_window.h"

#include <memory>

namespace velquist::platform {

// The X display's active window: the window manager's _NET_ACTIVE_WINDOW, or without a window
// manager the window with the input focus, taken up to the top-level window that carries its
// WM_CLASS. Null when there is no X display.
std::unique_ptr<ActiveWindowSource> open_x11_active_window();

} // namespace velquist::platform
