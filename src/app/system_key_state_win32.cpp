// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/system_key_state.h"
#include "platform/active_window_win32.h"
#include "platform/key_state_win32.h"

#include <memory>

namespace velquist::app {

// Opens each Win32 source on the first call that needs it and lends it out from a function-local
// static.
platform::ActiveWindowSource* system_active_window() {
    static const std::unique_ptr<platform::ActiveWindowSource> source =
        platform::open_win32_active_window();
    return source.get();
}

platform::KeyState& system_key_state() {
    // The static keeps ownership until program exit, so callers must not delete it.
    static const std::unique_ptr<platform::KeyState> keys = platform::open_win32_key_state();
    return *keys;
}

} // namespace velquist::app
