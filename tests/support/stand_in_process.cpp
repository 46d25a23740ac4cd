// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/stand_in_process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velquist::testing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starts a child program with its standard output on a pipe, waits until it announces itself, and
// later collects its output and exit status. The constructor polls the pipe, and drain appends
// what arrives to m_printed, where the ready text is looked for. All ends noticed while running go
// through reaped, which stores the status in m_exit and sets m_pid to -1. That value marks that
// there is no process left to signal or wait for, and the other methods test it first.
constexpr auto start_bound = 10s;
constexpr auto stop_bound = 10s;

} // namespace

namespace {

std::vector<std::string> stand_in_command(const std::string& directory,
                                          const std::vector<std::string>& arguments) {
    std::vector<std::string> words{FSUIPC_SIM_PATH, "--directory", directory};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

} // namespace

StandInProcess::StandInProcess(const std::string& directory,
                               const std::vector<std::string>& arguments)
    : StandInProcess(stand_in_command(directory, arguments), "fsuipc-sim: serving ") {}

StandInProcess::StandInProcess(const std::vector<std::string>& command,
                               const std::string& ready_text) {
    std::array<int, 2> pipe_ends{};
    // O_CLOEXEC keeps both pipe ends out of the child. The dup2 action makes a copy on standard
    // output without that flag, which is the one the child writes to.
    if (command.empty() || pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
        return;
    }
    // argv needs writable, null-terminated strings. The pointers lead into this copy, so it must
    // stay alive and unchanged until the spawn.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    const int spawned =
        posix_spawn(&m_pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write end, otherwise the pipe would never report its end after the
    // child has gone.
    close(pipe_ends[1]);
    m_output = pipe_ends[0];
    if (spawned != 0) {
        m_pid = -1;
        return;
    }
    // drain reads until nothing is left, which on a blocking pipe would hang while the child is
    // alive and quiet.
    fcntl(m_output, F_SETFL, O_NONBLOCK);
    const Clock::time_point deadline = Clock::now() + start_bound;
    while (!m_ready && Clock::now() < deadline) {
        pollfd watch{m_output, POLLIN, 0};
        if (poll(&watch, 1, 50) < 0 && errno != EINTR) {
            return;
        }
        drain();
        const std::size_t at = m_printed.find(ready_text);
        // The line end must come after the ready text, so a line that has arrived only in part
        // does not count.
        m_ready = at != std::string::npos && m_printed.find('\n', at) != std::string::npos;
        // A child that ended early stops the wait at once, and its status stays in m_exit for
        // wait_for_exit.
        if (!m_ready && reaped()) {
            return;
        }
    }
}

// A positive m_pid means the child has not been reaped yet, so it is killed and waited for here.
StandInProcess::~StandInProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0) {
        close(m_output);
    }
}

void StandInProcess::drain() {
    std::array<char, 4096> buffer{};
    while (true) {
        const ssize_t got = read(m_output, buffer.data(), buffer.size());
        if (got <= 0) {
            return;
        }
        m_printed.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

std::string StandInProcess::output() {
    if (m_output >= 0) {
        drain();
    }
    return m_printed;
}

std::optional<int> StandInProcess::stop(int signal) {
    if (m_pid <= 0) {
        return std::nullopt;
    }
    kill(m_pid, signal);
    return wait_for_exit(stop_bound);
}

bool StandInProcess::reaped() {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) {
        return false;
    }
    // Once reaped, the number may be given to another process, so it is forgotten before anything
    // could signal it. The drain then picks up the last output.
    m_pid = -1;
    drain();
    m_exit = WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    return true;
}

std::optional<int> StandInProcess::wait_for_exit(std::chrono::milliseconds bound) {
    const Clock::time_point deadline = Clock::now() + bound;
    // After an earlier reap the loop is skipped and the stored status is returned.
    while (m_pid > 0 && !reaped()) {
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(5ms);
    }
    return m_exit;
}

} // namespace velquist::testing
