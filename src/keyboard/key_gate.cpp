// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_gate.h"

#include "base/text_case.h"

#include <string_view>

namespace velquist::keyboard {

namespace {

// Decides whether a key press may act by comparing the active window with fixed names: for the
// simulator and for the program itself, a match of either the instance or the class name is
// enough, in any ASCII case.
bool is_simulator(const platform::ActiveWindow& window) {
    for (const std::string& name : {window.instance_name, window.class_name}) {
        if (base::equal_ignoring_ascii_case(name, "fs2002.exe") ||
            base::equal_ignoring_ascii_case(name, "FS98MAIN")) {
            return true;
        }
    }
    // Unlike the names above, the title must match in case, but the words may stand anywhere in
    // it.
    return window.title.find("Flight Simulator") != std::string::npos;
}

bool is_velquist(const platform::ActiveWindow& window) {
    return base::equal_ignoring_ascii_case(window.instance_name, "velquist") ||
           base::equal_ignoring_ascii_case(window.class_name, "velquist");
}

} // namespace

bool keys_act(bool keys_in_every_program, bool own_window_active,
              const std::optional<platform::ActiveWindow>& active) {
    // An absent window has to return here, because the checks below dereference it.
    if (keys_in_every_program || own_window_active || !active) {
        return true;
    }
    return is_simulator(*active) || is_velquist(*active);
}

} // namespace velquist::keyboard
