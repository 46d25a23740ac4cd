// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim_transport.h"

namespace velquist::platform {

// Hands every call to another transport; a transport that changes a few calls (how long a send
// may take, whether it is tried at all) derives from it and overrides only those.
class ForwardingSimTransport : public SimTransport {
public:
    explicit ForwardingSimTransport(SimTransport& inner)
        : m_inner(inner) {}

    std::uint32_t current_process_id() override { return m_inner.current_process_id(); }
    SimWindow find_window(std::string_view class_name) override {
        return m_inner.find_window(class_name);
    }
    SimMessage register_message(std::string_view name) override {
        return m_inner.register_message(name);
    }
    SimAtom add_atom(std::string_view name) override { return m_inner.add_atom(name); }
    void delete_atom(SimAtom atom) override { m_inner.delete_atom(atom); }
    SimBlockCreation create_block(std::string_view name, std::size_t size) override {
        return m_inner.create_block(name, size);
    }
    std::uint8_t* map_block(SimBlock block) override { return m_inner.map_block(block); }
    void unmap_block(std::uint8_t* view) override { m_inner.unmap_block(view); }
    void close_block(SimBlock block) override { m_inner.close_block(block); }
    SimSendOutcome send_message(SimWindow window, SimMessage message, std::uintptr_t wparam,
                                std::intptr_t lparam, std::chrono::milliseconds timeout) override {
        return m_inner.send_message(window, message, wparam, lparam, timeout);
    }
    void wait(std::chrono::milliseconds duration) override { m_inner.wait(duration); }

private:
    SimTransport& m_inner;
};

} // namespace velquist::platform
