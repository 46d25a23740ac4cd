// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/system_key_state.h"
#include "platform/focus_key_state.h"

// The X11 key state is there when the build found X11 and its input extension.
#ifdef VELQUIST_HAVE_X11_KEYS
#include "platform/active_window_x11.h"
#include "platform/key_state_x11.h"
#endif

#include <QGuiApplication>

#include <memory>

namespace velquist::app {

namespace {

std::unique_ptr<platform::KeyState> open_system_key_state() {
#ifdef VELQUIST_HAVE_X11_KEYS
    // Under Wayland an X display may be there for X programs alone, and sees no other keys.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto keys = platform::open_x11_key_state()) {
            return keys;
        }
    }
#endif
    return std::make_unique<platform::FocusKeyState>();
}

} // namespace

platform::ActiveWindowSource* system_active_window() {
#ifdef VELQUIST_HAVE_X11_KEYS
    static const std::unique_ptr<platform::ActiveWindowSource> source =
        QGuiApplication::platformName() == QLatin1String("xcb") ? platform::open_x11_active_window()
                                                                : nullptr;
    return source.get();
#else
    return nullptr;
#endif
}

platform::KeyState& system_key_state() {
    static const std::unique_ptr<platform::KeyState> keys = open_system_key_state();
    return *keys;
}

} // namespace velquist::app
