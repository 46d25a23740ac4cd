// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/system_key_state.h"

#include "platform/focus_key_state.h"

#ifdef _WIN32
#include "platform/active_window_win32.h"
#include "platform/key_state_win32.h"
#elif defined(VELQUIST_HAVE_X11_KEYS)
#include "platform/active_window_x11.h"
#include "platform/key_state_x11.h"
#endif

#include <QGuiApplication>

#include <memory>

namespace velquist::app {

namespace {

// Chooses the key and active-window sources by platform when built and, with X11 support, by Qt's
// platform name at run time. Each accessor opens its source on first call and keeps it, so with
// X11 the QGuiApplication must exist by then.
std::unique_ptr<platform::KeyState> open_system_key_state() {
#ifdef _WIN32
    return platform::open_win32_key_state();
#else
#ifdef VELQUIST_HAVE_X11_KEYS
    // Under Wayland an X display may be there for X programs alone, and sees no other keys.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // A null from the X11 opener falls through to the focus-based state below, so the caller
        // still gets an object to dereference.
        if (auto keys = platform::open_x11_key_state()) {
            return keys;
        }
    }
#endif
    return std::make_unique<platform::FocusKeyState>();
#endif
}

} // namespace

platform::ActiveWindowSource* system_active_window() {
#ifdef _WIN32
    static const std::unique_ptr<platform::ActiveWindowSource> source =
        platform::open_win32_active_window();
    return source.get();
#elif defined(VELQUIST_HAVE_X11_KEYS)
    // Settled once: on a platform other than xcb the null is kept and returned by later calls too.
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
