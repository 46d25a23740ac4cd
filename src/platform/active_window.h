// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace velquist::platform {

// The desktop's active window, as far as it tells: its class names (on X11 both parts of
// WM_CLASS; on Windows the window class) and its title, as UTF-8.
struct ActiveWindow {
    std::string instance_name;
    std::string class_name;
    std::string title;
};

// Which window has the keyboard now. nullopt when the desktop cannot say.
class ActiveWindowSource {
public:
    virtual ~ActiveWindowSource() = default;
    virtual std::optional<ActiveWindow> active_window() = 0;
};

} // namespace velquist::platform
