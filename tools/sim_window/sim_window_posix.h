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
    // window is still serving; a stale socket of this user is replaced.
    static std::unique_ptr<PosixSimWindow> open(const std::string& directory,
                                                const std::string& class_name,
                                                std::size_t block_size, std::string& error);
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
    struct Connection {
        int fd = -1;
        // Received its request and is kept without an answer.
        bool held = false;
    };

    PosixSimWindow(std::string path, int listen_fd, std::size_t block_size);
    void accept_connections();
    // False when the connection is done with and can be closed.
    bool handle_request(Connection& connection, const SimHandler& handler);

    std::string m_path;
    int m_listen_fd;
    std::size_t m_block_size;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::vector<Connection> m_connections;
};

} // namespace velquist::fsuipc_sim
