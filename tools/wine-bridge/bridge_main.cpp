// SPDX-License-Identifier: GPL-3.0-or-later
// wine-bridge: serves the POSIX simulator transport for the simulator windows of a Wine prefix.
// Each window class found in the prefix gets its socket in the private folder, as the POSIX
// stand-in makes it; each message that arrives is passed to the real window through Win32 calls
// (wine_side_win32.cpp) within the sender's time-out, and its answer goes back. A Winelib
// program, so that one process makes both kinds of call; this file holds the POSIX ones.
#include "base/version.h"
#include "platform/sim_transport_posix_access.h"
#include "sim_window/sim_window_posix.h"
#include "simlink/fsuipc_client.h"
#include "wine-bridge/wine_side.h"

#include <CLI/CLI.hpp>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>

namespace {

using namespace velquist;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view message_name = "FSASMLIB:IPC";
// The exit status when another bridge already serves the folder.
constexpr int exit_already_served = 3;
// How soon a window that appears or goes in the prefix is followed by its socket.
constexpr auto window_check_interval = 100ms;

volatile std::sig_atomic_t stop_requested = 0;

void request_stop(int) {
    stop_requested = 1;
}

// The stop signals stay blocked except while waiting, so a stop cannot slip in between the check
// and the wait; returns the mask to wait with.
sigset_t catch_stop_signals() {
    sigset_t stops;
    sigemptyset(&stops);
    struct sigaction on_stop {};
    on_stop.sa_handler = request_stop;
    sigemptyset(&on_stop.sa_mask);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&stops, signal_number);
        sigaction(signal_number, &on_stop, nullptr);
    }
    sigset_t waiting_mask;
    sigprocmask(SIG_BLOCK, &stops, &waiting_mask);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        sigdelset(&waiting_mask, signal_number);
    }
    return waiting_mask;
}

// One window class: its socket while the prefix has a window of it.
struct ServedClass {
    const char* name;
    std::unique_ptr<fsuipc_sim::PosixSimWindow> socket;
    // A message found the window gone: the socket goes at once, not at the next check.
    bool window_gone = false;
    std::string last_error;
};

class Bridge {
public:
    Bridge(std::string directory, wine_bridge::WineSide& wine)
        : m_directory(std::move(directory))
        , m_wine(wine) {}

    void run(const sigset_t& waiting_mask) {
        Clock::time_point next_check{};
        while (stop_requested == 0) {
            if (Clock::now() >= next_check || any_window_gone()) {
                follow_windows();
                next_check = Clock::now() + window_check_interval;
            }
            serve_for(window_check_interval, waiting_mask);
        }
    }

private:
    bool any_window_gone() const {
        for (const ServedClass& served : m_classes) {
            if (served.window_gone) {
                return true;
            }
        }
        return false;
    }

    void follow_windows() {
        for (ServedClass& served : m_classes) {
            const bool present = m_wine.has_window(served.name);
            served.window_gone = false;
            if (present && !served.socket) {
                open_socket(served);
            } else if (!present && served.socket) {
                // Closing the socket ends any message still held: its sender sees a failure.
                served.socket.reset();
                std::printf("wine-bridge: %s has gone from the prefix\n", served.name);
                std::fflush(stdout);
            }
        }
    }

    void open_socket(ServedClass& served) {
        std::string error;
        served.socket = fsuipc_sim::PosixSimWindow::open(m_directory, served.name,
                                                         simlink::fsuipc_block_size, error);
        if (!served.socket) {
            if (error != served.last_error) {
                std::fprintf(stderr, "wine-bridge: %s\n", error.c_str());
                served.last_error = error;
            }
            return;
        }
        served.last_error.clear();
        std::printf("wine-bridge: serving %s at %s\n", served.name,
                    served.socket->socket_path().c_str());
        std::fflush(stdout);
    }

    void serve_for(std::chrono::milliseconds span, const sigset_t& waiting_mask) {
        int open = 0;
        for (const ServedClass& served : m_classes) {
            open += served.socket ? 1 : 0;
        }
        if (open == 0) {
            const timespec wait_for{0, std::chrono::nanoseconds(span).count()};
            ppoll(nullptr, 0, &wait_for, &waiting_mask);
            return;
        }
        for (ServedClass& served : m_classes) {
            if (!served.socket) {
                continue;
            }
            const fsuipc_sim::SimHandler handler = [&](const fsuipc_sim::SimIncoming& incoming) {
                return forward(served, incoming);
            };
            if (!served.socket->serve(span / open, handler, &waiting_mask) && stop_requested == 0) {
                std::fprintf(stderr, "wine-bridge: the socket of %s failed\n", served.name);
                served.socket.reset();
            }
        }
    }

    // The answer for the sender, or nullopt to hold it: until its own time-out when the window
    // did not answer in that time, or until the socket closes when the window has gone.
    std::optional<std::uint64_t> forward(ServedClass& served,
                                         const fsuipc_sim::SimIncoming& incoming) {
        // Without its block the message means nothing in the prefix; answered as the stand-in
        // answers it.
        if (incoming.message_name != message_name || incoming.block.empty()) {
            return 0;
        }
        const platform::SimSendOutcome outcome =
            m_wine.send(served.name, incoming.block, incoming.lparam, incoming.timeout);
        switch (outcome.status) {
        case platform::SimSendStatus::answered:
            return outcome.answer;
        case platform::SimSendStatus::timed_out:
            return std::nullopt;
        case platform::SimSendStatus::failed:
            break;
        }
        served.window_gone = true;
        return std::nullopt;
    }

    std::string m_directory;
    wine_bridge::WineSide& m_wine;
    std::array<ServedClass, 2> m_classes{
        {{"FS98MAIN", {}, false, {}}, {"UIPCMAIN", {}, false, {}}}};
};

} // namespace

int main(int argc, char** argv) {
    std::string directory = platform::default_sim_directory();
    CLI::App app{
        "Serves the FS2002 windows (FS98MAIN, UIPCMAIN) of this Wine prefix (WINEPREFIX) to "
        "Velquist through the sockets in a private folder. Users start it with "
        "velquist-wine-bridge --prefix.",
        "wine-bridge"};
    app.set_version_flag("--version", base::version_line("wine-bridge"));
    app.add_option("--directory", directory,
                   "The sockets' folder (default: the one Velquist looks in, " + directory + ")");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    const sigset_t waiting_mask = catch_stop_signals();
    // Made here with POSIX calls, so mode 0700 whatever umask the Wine side would apply.
    if (!platform::make_private_directory(directory)) {
        std::fprintf(stderr, "wine-bridge: %s is missing or not private to this user\n",
                     directory.c_str());
        return 1;
    }
    // One bridge serves a user's folder at a time: a second would find the sockets taken. The
    // lock goes with this process, so a bridge that crashed leaves none behind.
    const std::string lock_path = directory + "/wine-bridge.lock";
    const int lock = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
        std::fprintf(stderr, "wine-bridge: a bridge already serves %s\n", directory.c_str());
        return exit_already_served;
    }
    std::string error;
    const std::unique_ptr<wine_bridge::WineSide> wine = wine_bridge::make_wine_side(error);
    if (!wine) {
        std::fprintf(stderr, "wine-bridge: %s\n", error.c_str());
        return 1;
    }
    const char* prefix = std::getenv("WINEPREFIX");
    std::printf("wine-bridge: serving the FS2002 windows (FS98MAIN, UIPCMAIN) of %s to Velquist "
                "through %s; Ctrl+C stops\n",
                prefix != nullptr ? prefix : "the default Wine prefix", directory.c_str());
    std::fflush(stdout);
    Bridge(directory, *wine).run(waiting_mask);
    return 0;
}
