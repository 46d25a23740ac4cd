// SPDX-License-Identifier: GPL-3.0-or-later
#include "simlink/wine_bridge_start.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velquist::simlink {

namespace {

// The bridge's status when another bridge already serves this user.
constexpr int exit_already_served = 3;
// How long the destructor waits after SIGINT before it kills the bridge.
constexpr auto end_bound = std::chrono::seconds(2);

} // namespace

std::optional<std::filesystem::path> wine_prefix_of(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path at = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        return std::nullopt;
    }
    while (true) {
        if (std::filesystem::is_regular_file(at / "system.reg", error)) {
            return at;
        }
        // The root is its own parent, so without this check the loop would not end.
        if (!at.has_relative_path()) {
            return std::nullopt;
        }
        at = at.parent_path();
    }
}

std::unique_ptr<WineBridgeStart> WineBridgeStart::start(const std::filesystem::path& launcher,
                                                        const std::filesystem::path& prefix,
                                                        const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The actions run in order: the log must already be open as standard output when standard
    // error is made its copy.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 gives the child a new group under its own pid, so a Ctrl+C in the chart's terminal
    // does not reach it.
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string program = launcher.string();
    std::string option = "--prefix";
    std::string prefix_text = prefix.string();
    // These point into the strings above, which must stay unchanged until the spawn.
    std::vector<char*> argv{program.data(), option.data(), prefix_text.data(), nullptr};
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    auto bridge = std::unique_ptr<WineBridgeStart>(new WineBridgeStart(spawned == 0 ? pid : -1));
    // With m_ended set, state() and the destructor never use the pid of -1, which waitpid and kill
    // take to mean many processes.
    if (spawned != 0) {
        bridge->m_ended = WineBridgeState::failed;
    }
    return bridge;
}

WineBridgeState WineBridgeStart::state() {
    if (m_ended) {
        return *m_ended;
    }
    int status = 0;
    // A child can be collected only once, and its pid may then be reused, so the outcome is kept
    // in m_ended and the pid left alone.
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) {
        return WineBridgeState::running;
    }
    // Exit status 3 gives already_served; status 0 or death by a signal gives failed.
    m_ended = WIFEXITED(status) && WEXITSTATUS(status) == exit_already_served
                  ? WineBridgeState::already_served
                  : WineBridgeState::failed;
    return *m_ended;
}

WineBridgeStart::~WineBridgeStart() {
    if (state() != WineBridgeState::running) {
        return;
    }
    // The launcher became the bridge itself, so the signal reaches the bridge alone: its group may
    // hold the Wine server the simulator runs under, which must stay.
    kill(m_pid, SIGINT);
    const auto deadline = std::chrono::steady_clock::now() + end_bound;
    while (state() == WineBridgeState::running) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            // SIGKILL cannot be caught, so this wait is short; it collects the child, which would
            // otherwise stay a zombie.
            waitpid(m_pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace velquist::simlink
