// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/socket_probe.h"

#include "platform/sim_transport_posix_access.h"
#include "platform/sim_transport_posix_frames.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velquist::testing {

namespace {

using namespace std::chrono_literals;

// The child's exit status says what it saw.
constexpr int exit_answered = 1;
constexpr int exit_closed = 0;
constexpr int exit_failed = 2;

// Runs in the forked child and reports through its exit status alone. It leaves by _exit on every
// path, so the exit handlers and buffered output copied from the parent are not run or flushed a
// second time.
[[noreturn]] void probe(const sockaddr_un& address, const std::vector<std::uint8_t>& frame,
                        uid_t user) {
    // The switch is skipped when the child already runs as the wanted user, so probing as oneself
    // needs no privilege.
    if (user != geteuid() && setuid(user) != 0) {
        _exit(exit_failed);
    }
    // A SOCK_SEQPACKET socket keeps message boundaries, so the single send below arrives as one
    // whole request.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        _exit(exit_failed);
    }
    // A refused connection may be closed before the request is even sent.
    if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) {
        _exit(errno == EPIPE || errno == ECONNRESET ? exit_closed : exit_failed);
    }
    // This 10 s wait is shorter than the parent's 15 s, so a silent peer is reported by the child
    // itself rather than by being killed.
    pollfd watch{fd, POLLIN, 0};
    if (poll(&watch, 1, 10000) != 1) {
        _exit(exit_failed);
    }
    std::array<char, 64> answer{};
    const ssize_t got = recv(fd, answer.data(), answer.size(), 0);
    // A connection closed with the request unread reads as reset.
    const bool closed = got == 0 || (got < 0 && errno == ECONNRESET);
    _exit(got > 0 ? exit_answered : closed ? exit_closed : exit_failed);
}

// The child's exit status within a bound; exit_failed when it did not end normally.
int wait_for_child(pid_t child) {
    // 1500 rounds of 10 ms give about 15 s.
    for (int i = 0; i < 1500; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : exit_failed;
        }
        std::this_thread::sleep_for(10ms);
    }
    // SIGKILL cannot be ignored, so the blocking waitpid that follows ends and leaves no zombie.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return exit_failed;
}

} // namespace

ProbeSeen probe_socket_as(const std::string& socket_path, uid_t user) {
    // Made before the fork: the child only makes system calls.
    const sockaddr_un address = platform::socket_address(socket_path);
    const std::vector<std::uint8_t> frame = platform::encode_request({"FSASMLIB:IPC", 0, 0, 2000});
    const pid_t child = fork();
    if (child == 0) {
        probe(address, frame, user);
    }
    if (child < 0) {
        return ProbeSeen::failed;
    }
    switch (wait_for_child(child)) {
    case exit_answered:
        return ProbeSeen::answered;
    case exit_closed:
        return ProbeSeen::closed;
    default:
        return ProbeSeen::failed;
    }
}

int idle_connection(const std::string& socket_path) {
    const sockaddr_un address = platform::socket_address(socket_path);
    // Non-blocking, so that a full backlog shows as EAGAIN from connect instead of blocking past
    // the deadline.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (fd >= 0 &&
           connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // Only a full backlog is worth another try. Any other error, such as no listener, ends the
        // attempt at once.
        if (errno != EAGAIN || std::chrono::steady_clock::now() >= deadline) {
            close(fd);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return fd;
}

bool closed_by_peer(int fd, std::chrono::milliseconds bound) {
    pollfd watch{fd, POLLIN, 0};
    char byte = 0;
    // recv gives 0 only for a hang-up here. A time-out makes poll return 0, and waiting data makes
    // recv return 1 and consumes what it read, so both count as not closed.
    return poll(&watch, 1, static_cast<int>(bound.count())) == 1 && recv(fd, &byte, 1, 0) == 0;
}

} // namespace velquist::testing
