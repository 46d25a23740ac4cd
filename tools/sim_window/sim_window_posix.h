// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim_window/sim_incoming.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <signal.h>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velquist::fsuipc_sim {

// The simulator side of PosixSimTransport: a window of one class, listening on its socket in the
// private folder and serving only connections from this user.
class PosixSimWindow {
public:
    // Creates the private folder when missing and takes the class's socket. Refuses (nullptr, with
    // the reason in `error`) a folder or socket that is not this user's, and a socket another
    // window is still serving; a stale socket of this user is replaced. A connection that sends
    // nothing for `idle_limit` is closed.
    static std::unique_ptr<PosixSimWindow>
    open(const std::string& directory, const std::string& class_name, std::size_t block_size,
         std::string& error, std::chrono::milliseconds idle_limit = default_idle_limit);

    static constexpr std::chrono::milliseconds default_idle_limit{10000};
    ~PosixSimWindow();
    PosixSimWindow(const PosixSimWindow&) = delete;
    PosixSimWindow& operator=(const PosixSimWindow&) = delete;

    // Waits up to `timeout` for activity and handles what arrived. `signal_mask` is put in place
    // for the wait (ppoll), so a signal blocked otherwise interrupts it. False when the wait was
    // interrupted by a signal or the listening socket failed.
    bool serve(std::chrono::milliseconds timeout, const SimHandler& handler,
               const sigset_t* signal_mask);

    const std::string& socket_path() const { return m_path; }

private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        int fd = -1;
        // Received its request and is kept without an answer.
        bool held = false;
        Clock::time_point accepted;
    };

    PosixSimWindow(std::string path, int listen_fd, std::size_t block_size,
                   std::chrono::milliseconds idle_limit);
    void accept_connections();
    // Makes room for one more connection, closing the one idle the longest; false when every
    // place is taken by a held message.
    bool make_room();
    // How long the next wait may be, so that an idle connection is closed on time.
    std::chrono::milliseconds wait_for(std::chrono::milliseconds timeout) const;
    // False when the connection is done with and can be closed.
    bool handle_request(Connection& connection, const SimHandler& handler);

    std::string m_path;
    int m_listen_fd;
    std::size_t m_block_size;
    std::chrono::milliseconds m_idle_limit;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::vector<Connection> m_connections;
};

} // namespace velquist::fsuipc_sim
