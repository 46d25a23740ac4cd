// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_gate.h"

#include <gtest/gtest.h>

namespace velquist::keyboard {
namespace {

// Runs a table of desktop situations through keys_act, which decides whether a key press may drive
// the chart. Being asked for everywhere, or having one of the program's own windows active, is
// enough by itself. Otherwise the active window's program, class or title decides, and one fitting
// field is enough. The program matches in either letter case, while the title must have the
// capitals of "Flight Simulator".
TEST(KeyGate, KeysActInTheSimulatorAndInVelquistOnlyUnlessAskedForEverywhere) {
    using platform::ActiveWindow;
    const struct {
        const char* name;
        bool every_program;
        bool own_window;
        // Empty means that the desktop cannot tell which window is active; the keys then act,
        // since they would otherwise be dead on such a desktop.
        std::optional<ActiveWindow> active;
        bool act;
    } cases[] = {
        {"a terminal", false, false, ActiveWindow{"xterm", "XTerm", "user@host: ~"}, false},
        {"an editor titled after a file", false, false, ActiveWindow{"gedit", "Gedit", "notes.txt"},
         false},
        {"FS2002 under Wine", false, false,
         ActiveWindow{"fs2002.exe", "fs2002.exe", "Microsoft Flight Simulator 2002"}, true},
        {"FS2002's window class", false, false, ActiveWindow{"", "FS98MAIN", ""}, true},
        {"a title holding Flight Simulator", false, false,
         ActiveWindow{"explorer.exe", "Wine", "Microsoft Flight Simulator"}, true},
        {"the program under another letter case", false, false,
         ActiveWindow{"FS2002.EXE", "Wine", ""}, true},
        {"one of Velquist's windows", false, true, ActiveWindow{"xterm", "XTerm", ""}, true},
        {"Velquist by its class", false, false, ActiveWindow{"velquist", "velquist", ""}, true},
        {"asked for everywhere", true, false, ActiveWindow{"xterm", "XTerm", ""}, true},
        {"a desktop that cannot say", false, false, std::nullopt, true},
        {"a title of the wrong case", false, false, ActiveWindow{"a", "b", "flight simulator"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys_act(c.every_program, c.own_window, c.active), c.act);
    }
}

} // namespace
} // namespace velquist::keyboard
