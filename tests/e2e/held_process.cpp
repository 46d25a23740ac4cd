// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/held_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace velquist::testing {

// Spawns a program with its output on a pipe and its input and errors on /dev/null, and keeps
// track of its end. Every wait for the process goes through reap(), which stores the status once,
// so running(), wait() and the destructor never wait again for a process already collected. A
// caller that wants a talkative program to end by itself must drain the pipe before wait(), or
// both sides wait for each other.
HeldProcess::HeldProcess(const std::string& program, const std::vector<std::string>& args) {
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe");
    }
    // The smallest pipe the system allows (one page), so that a little output fills it.
    ::fcntl(pipe_ends[1], F_SETPIPE_SZ, 4096);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy made as descriptor 1 loses the close-on-exec flag, while the original ends close
    // when the program starts.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The pointers borrow the callers' strings, which live until the spawn returns; the list must
    // end in a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    // Only the read end is kept: with a write end open here, a read would never see the end of the
    // output.
    m_output = pipe_ends[0];
    if (spawned != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start " + program);
    }
}

HeldProcess::~HeldProcess() {
    // A process still running is killed, then waited for, so no zombie is left behind.
    if (m_pid > 0 && !reap(false)) {
        ::kill(m_pid, SIGKILL);
        reap(true);
    }
    ::close(m_output);
}

std::size_t HeldProcess::drain(std::size_t bytes) {
    std::vector<char> buffer(bytes);
    const ssize_t got = ::read(m_output, buffer.data(), buffer.size());
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void HeldProcess::drain_to_end() {
    while (drain(65536) > 0) {
    }
}

void HeldProcess::send(int signal) const {
    ::kill(m_pid, signal);
}

bool HeldProcess::reap(bool block) {
    while (!m_reaped) {
        int status = 0;
        // With WNOHANG the call returns 0 while the process is still running.
        const pid_t done = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
        if (done == m_pid) {
            m_reaped = true;
            // An exit with 1 gives 1; an end by SIGKILL, signal 9, gives 137.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (done == 0 || errno != EINTR) {
            break;
        }
    }
    return m_reaped;
}

int HeldProcess::wait() {
    reap(true);
    return m_status;
}

bool HeldProcess::running() {
    return !reap(false);
}

} // namespace velquist::testing
