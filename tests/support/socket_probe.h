// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

namespace velquist::testing {

// The user tests act as when they need another one (nobody); only root can become it.
inline constexpr uid_t other_user = 65534;

enum class ProbeSeen {
    answered,
    // Closed without an answer: the peer was refused.
    closed,
    // The probe could not connect or send, or did not end in time.
    failed,
};

// Sends one bare request to a simulator socket from a child process running as `user` (a user
// other than this process's needs root), and says what the sender saw. Every wait is bounded.
ProbeSeen probe_socket_as(const std::string& socket_path, uid_t user);

// A connection to a simulator socket that sends nothing, retried while the listener's backlog is
// full (for up to 5 s), as a sender would; -1 when none could be made.
int idle_connection(const std::string& socket_path);

// The other end hung up on `fd` within `bound`.
bool closed_by_peer(int fd, std::chrono::milliseconds bound);

} // namespace velquist::testing
