// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/active_window.h"

#include <memory>

namespace velquist::platform {

// The foreground window of the user's desktop: its window class and title.
std::unique_ptr<ActiveWindowSource> open_win32_active_window();

} // namespace velquist::platform
