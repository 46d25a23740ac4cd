// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/active_window.h"

#include <optional>

namespace velquist::keyboard {

// Whether a key pressed now runs its chart command. The chart's keys are single letters and
// digits, so system-wide they would act while the user types in any other program: they act only
// while the simulator's window or one of Velquist's is the active one, unless the user asked for
// keys in every program. The simulator's window is FS2002's (class FS98MAIN, or the program
// fs2002.exe under Wine) or one whose title holds "Flight Simulator"; Velquist's is one of the
// program's own (`own_window_active`) or of class velquist. When the desktop cannot say which
// window is active, the keys act, as they did before they were gated.
bool keys_act(bool keys_in_every_program, bool own_window_active,
              const std::optional<platform::ActiveWindow>& active);

} // namespace velquist::keyboard
