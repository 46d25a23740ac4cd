// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim_transport.h"
#include "platform/sim_transport_win32_access.h"

#include <memory>

namespace velquist::platform {

// The simulator transport on Windows: each operation is the Win32 call sim_transport.h names, so
// the client speaks to the real FSUIPC. Two checks are added where the protocol leaves room: the
// shared block's access list grants this user alone, and a window is found, and sent to, only
// when its process runs as this user.
class Win32SimTransport final : public SimTransport {
public:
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
    // Made on first use; nullptr when this process's user cannot be had, and then nothing is
    // reached.
    ThisUser* this_user();

    std::unique_ptr<ThisUser> m_this_user;
    bool m_this_user_asked = false;
};

} // namespace velquist::platform
