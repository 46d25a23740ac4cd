// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim_transport.h"

#include <map>
#include <string>
#include <vector>

namespace velquist::platform {

// The simulator transport on Linux. A window class is a Unix-domain socket in a private folder
// (sim_transport_posix_access.h); a message send is one connection that carries the request and
// waits for the answer within the time-out. Registered messages and atoms are this process's own
// numbers for their names, and the names are what goes on the wire. The shared block is an
// anonymous sealed memory file: no other user can open it by name, it goes with the process, and
// it reaches the simulator side as a descriptor sent along with each message whose first
// parameter is the atom of the block's name.
class PosixSimTransport final : public SimTransport {
public:
    explicit PosixSimTransport(std::string directory);
    ~PosixSimTransport() override;
    PosixSimTransport(const PosixSimTransport&) = delete;
    PosixSimTransport& operator=(const PosixSimTransport&) = delete;

    std::uint32_t current_process_id() override;
    SimWindow find_window(std::string_view class_name) override;
    SimMessage register_message(std::string_view name) override;
    SimAtom add_atom(std::string_view name) override;
    void delete_atom(SimAtom atom) override;
    SimBlockCreation create_block(std::string_view name, std::size_t size) override;
    std::uint8_t* map_block(SimBlock block) override;
    void unmap_block(std::uint8_t* view) override;
    void close_block(SimBlock block) override;
    SimSendOutcome send_message(SimWindow window, SimMessage message, std::uintptr_t wparam,
                                std::intptr_t lparam, std::chrono::milliseconds timeout) override;
    void wait(std::chrono::milliseconds duration) override;

private:
    struct Atom {
        std::string name;
        int count = 0;
    };
    struct Block {
        std::string name;
        int fd = -1;
        std::size_t size = 0;
    };

    int block_fd_for_atom(std::uintptr_t atom) const;

    std::string m_directory;
    std::vector<std::string> m_windows;
    std::vector<std::string> m_messages;
    std::vector<Atom> m_atoms;
    std::map<SimBlock, Block> m_blocks;
    SimBlock m_next_block = 1;
    std::map<std::uint8_t*, std::size_t> m_views;
};

} // namespace velquist::platform
