// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge a chart starts for a simulator inside a Wine prefix, with launchers that stand in
// for velquist-wine-bridge: one that serves until stopped, one that finds a bridge already
// serving, one that fails.
#include "simlink/wine_bridge_start.h"
#include "support/temp_folder.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace velquist::simlink {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs small shell scripts in place of the bridge program and checks what WineBridgeStart makes of
// their exit codes and output. A test writes a script into the temporary folder, passes it to
// start with a prefix and a log path, then reads state() and the log. The search for a prefix is
// tested apart from that, on plain folders.
class WineBridgeStartTest : public ::testing::Test {
protected:
    fs::path launcher(const char* name, const std::string& body) const {
        fs::path path = folder.path() / name;
        // The stream is a temporary, closed at the end of this statement; a script still open for
        // writing could fail to start.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    std::string log_text() const {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Waits at most 200 times 10 ms, about two seconds. A script that never ends is returned as
    // running, so the caller's comparison fails instead of hanging.
    static WineBridgeState settled(WineBridgeStart& bridge) {
        for (int i = 0; i < 200 && bridge.state() == WineBridgeState::running; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        return bridge.state();
    }

    testing::TempFolder folder;
    // Only the path is made here; tests that start a launcher create the "program" folder first.
    fs::path log = folder.path() / "program" / "velquist-wine-bridge.log";
};

TEST_F(WineBridgeStartTest, APrefixIsTheNearestFolderHoldingSystemReg) {
    const fs::path prefix = folder.make_folder("wine");
    std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n";
    const fs::path simulator = folder.make_folder("wine/drive_c/Program Files/FS2002");
    EXPECT_EQ(wine_prefix_of(simulator), fs::canonical(prefix));
    EXPECT_EQ(wine_prefix_of(prefix), fs::canonical(prefix));
    EXPECT_EQ(wine_prefix_of(folder.make_folder("native/FS2002")), std::nullopt);
    // A path that does not exist gives an empty result, not an exception.
    EXPECT_EQ(wine_prefix_of(folder.path() / "missing"), std::nullopt);
}

TEST_F(WineBridgeStartTest, TheBridgeItStartedRunsUntilItEnds) {
    folder.make_folder("program");
    // The prefix arrives as the second argument. The short sleep matters because a shell runs its
    // trap only once the current command has ended.
    const fs::path serving =
        launcher("serving", "echo \"serving $2\"; trap 'echo stopped; exit 0' INT; "
                            "while :; do sleep 0.05; done");
    auto bridge = WineBridgeStart::start(serving, "/the/prefix", log);
    ASSERT_NE(bridge, nullptr);
    // Gives the script time to print its first line and set the trap before it is interrupted.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(bridge->state(), WineBridgeState::running);
    bridge.reset();
    EXPECT_EQ(log_text(), "serving /the/prefix\nstopped\n") << "Ctrl+C, as a user stops it";
}

TEST_F(WineBridgeStartTest, AnotherServingBridgeIsUsedAndAFailureLeavesItsLog) {
    folder.make_folder("program");
    const struct {
        const char* name;
        std::string body;
        WineBridgeState state;
    } cases[] = {
        {"already", "echo 'a bridge already serves'; exit 3", WineBridgeState::already_served},
        {"failing", "echo 'no 64-bit Wine found'; exit 1", WineBridgeState::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bridge = WineBridgeStart::start(launcher(c.name, c.body), "/p", log);
        EXPECT_EQ(settled(*bridge), c.state);
    }
    // Both lines are there, so the second start added to the log instead of replacing it.
    EXPECT_EQ(log_text(), "a bridge already serves\nno 64-bit Wine found\n");
    // A launcher that cannot be run still yields an object, already in the failed state without
    // any waiting.
    EXPECT_EQ(WineBridgeStart::start(folder.path() / "none", "/p", log)->state(),
              WineBridgeState::failed);
}

} // namespace
} // namespace velquist::simlink
