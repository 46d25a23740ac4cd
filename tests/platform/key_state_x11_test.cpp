// SPDX-License-Identifier: GPL-3.0-or-later
// The X key state against a private X server, keys typed through the test extension while
// another window has the focus, as a simulator window would.
#include "platform/key_state_x11.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: Xlib's macros (None, True, Bool) would otherwise rewrite the test framework's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace velquist::platform {
namespace {

// An Xvfb of the test's own, on the first free display number it finds.
class PrivateXServer {
public:
    // Starts Xvfb as a child process and learns its display number through a pipe: with -displayfd
    // the server picks a free number and writes it there, followed by a newline. If a step fails,
    // the name stays empty, which the fixture takes as a reason to skip.
    PrivateXServer() {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            // The child needs only the writing end, which stays open across the exec under the
            // number passed as text.
            close(pipe_fds[0]);
            const std::string fd = std::to_string(pipe_fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            // Reached only when Xvfb could not be started. _exit leaves without running the exit
            // handlers or flushing the buffers copied from the test process.
            _exit(127);
        }
        // With the parent's copy of the writing end closed, the death of the child shows as end of
        // file, and read returns 0 instead of the loop waiting out the full ten seconds.
        close(pipe_fds[1]);
        std::string number;
        pollfd readable{pipe_fds[0], POLLIN, 0};
        std::array<char, 16> chunk{};
        // The number may arrive in pieces, so reading goes on until the newline. The limit of ten
        // seconds holds for each wait, not for the whole loop.
        while (poll(&readable, 1, 10000) > 0) {
            const ssize_t got = read(pipe_fds[0], chunk.data(), chunk.size());
            if (got <= 0) {
                break;
            }
            number.append(chunk.data(), static_cast<std::size_t>(got));
            if (number.find('\n') != std::string::npos) {
                break;
            }
        }
        close(pipe_fds[0]);
        // Only a complete line counts: "99\n" becomes ":99", while "9" cut off before its newline
        // leaves the name empty.
        if (!number.empty() && number.back() == '\n') {
            m_name = ':' + number.substr(0, number.size() - 1);
        }
    }
    ~PrivateXServer() {
        // The pid is -1 if the pipe or the fork failed, and kill with -1 would signal all
        // processes the user may signal.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Collects the ended child so that it does not remain as a zombie.
            waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would stop and wait for the same process a second time.
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

class KeyStateX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (server.name().empty()) {
            GTEST_SKIP() << "no Xvfb to test against";
        }
        // open_x11_key_state takes no display name, so the environment has to lead it to the
        // private server.
        setenv("DISPLAY", server.name().c_str(), 1);
        typist = XOpenDisplay(server.name().c_str());
        ASSERT_NE(typist, nullptr);
        // Another client's window has the focus, as the simulator's would.
        const Window focused =
            XCreateSimpleWindow(typist, XDefaultRootWindow(typist), 0, 0, 100, 100, 0, 0, 0);
        XMapWindow(typist, focused);
        XSync(typist, False);
        // X refuses the focus to a window that is not viewable, so the mapping comes first.
        XSetInputFocus(typist, focused, RevertToParent, CurrentTime);
        XSync(typist, False);
        keys = open_x11_key_state();
        ASSERT_NE(keys, nullptr);
    }
    void TearDown() override {
        // Both connections are closed while the server still runs, since the server member is
        // destroyed only after TearDown. The typist is null when SetUp skipped, as TearDown runs
        // even then.
        keys.reset();
        if (typist != nullptr) {
            XCloseDisplay(typist);
        }
    }

    void key(KeySym symbol, bool down) {
        // The test extension presses a physical key, so only the symbol's keycode is sent. A
        // symbol from the shifted level would not bring Shift with it.
        XTestFakeKeyEvent(typist, XKeysymToKeycode(typist, symbol), down ? True : False, 0);
        XSync(typist, False);
    }
    void button(unsigned int number, bool down) {
        XTestFakeButtonEvent(typist, number, down ? True : False, 0);
        XSync(typist, False);
    }
    // The raw events reach the key state's own connection shortly after the server took them.
    std::uint16_t state_after_events(std::uint8_t code, std::uint16_t awaited) {
        std::uint16_t word = 0;
        // Up to 200 tries with 5 ms between them, about a second. On a timeout the last word is
        // returned, so the failed expectation shows what was seen.
        for (int attempt = 0; attempt < 200; ++attempt) {
            keys->refresh();
            word = keys->query(code);
            // Stops at the first match because each query uses up the fresh bit: one more query
            // after 0x8001 would give 0x8000.
            if (word == awaited) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return word;
    }

    PrivateXServer server;
    Display* typist = nullptr;
    std::unique_ptr<KeyState> keys;
};

TEST_F(KeyStateX11Test, AKeyTypedIntoAnotherWindowIsSeenOnceAsFresh) {
    key(XK_h, true);
    EXPECT_EQ(state_after_events(72, 0x8001), 0x8001);
    keys->refresh();
    EXPECT_EQ(keys->query(72), 0x8000) << "held, no longer fresh";
    key(XK_h, false);
    EXPECT_EQ(state_after_events(72, 0x0000), 0x0000);
}

TEST_F(KeyStateX11Test, ShiftAndOneIsStillOne) {
    key(XK_Shift_L, true);
    key(XK_1, true);
    EXPECT_EQ(state_after_events(49, 0x8001), 0x8001);
    // No waiting is needed: Shift went down before the 1, which has already been seen. Codes 16
    // (either Shift) and 160 (left Shift) each keep a fresh bit of their own, so asking for one
    // leaves the other's set.
    EXPECT_EQ(keys->query(16), 0x8001);
    EXPECT_EQ(keys->query(160), 0x8001);
    key(XK_1, false);
    key(XK_Shift_L, false);
}

TEST_F(KeyStateX11Test, KeypadPlusIsThePlusCode) {
    key(XK_KP_Add, true);
    EXPECT_EQ(state_after_events(107, 0x8001), 0x8001);
    key(XK_KP_Add, false);
}

TEST_F(KeyStateX11Test, PointerButtonsHaveTheirCodes) {
    button(3, true);
    // X numbers the right button 3, while its Windows code is 2.
    EXPECT_EQ(state_after_events(2, 0x8001), 0x8001);
    button(3, false);
    EXPECT_EQ(state_after_events(2, 0x0000), 0x0000);
}

// The chart sleeps on the descriptor: it must turn readable with a key typed elsewhere, and be
// quiet again once refresh() has taken the events, or the chart would spin or miss the key.
TEST_F(KeyStateX11Test, TheDescriptorIsReadableFromAKeyUntilTheRefresh) {
    pollfd wake{keys->wake_descriptor(), POLLIN, 0};
    ASSERT_GE(wake.fd, 0);
    EXPECT_EQ(poll(&wake, 1, 100), 0) << "readable with no key typed";
    key(XK_a, true);
    ASSERT_EQ(poll(&wake, 1, 5000), 1);
    keys->refresh();
    EXPECT_EQ(keys->query(65), 0x8001);
    EXPECT_EQ(poll(&wake, 1, 0), 0) << "still readable after the refresh";
    key(XK_a, false);
    ASSERT_EQ(poll(&wake, 1, 5000), 1);
    keys->refresh();
    EXPECT_EQ(keys->query(65), 0x0000);
    EXPECT_EQ(poll(&wake, 1, 0), 0);
}

} // namespace
} // namespace velquist::platform
