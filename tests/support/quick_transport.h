// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim_transport.h"

#include <chrono>
#include <vector>

namespace velquist::testing {

// Hands every call to another transport but shortens the client's time-outs and waits, so the
// paths that retry and time out end in a fraction of a second over a real transport. It records
// what the client asked for.
class QuickTransport final : public platform::SimTransport {
public:
    // `send_timeout` replaces every time-out the client asks for; a loaded machine may need more
    // than the default to answer a send that is meant to succeed.
    explicit QuickTransport(platform::SimTransport& inner,
                            std::chrono::milliseconds send_timeout = std::chrono::milliseconds(100))
        : m_inner(inner)
        , m_send_timeout(send_timeout) {}

    std::vector<std::chrono::milliseconds> asked_timeouts;
    std::vector<std::chrono::milliseconds> asked_waits;

    std::uint32_t current_process_id() override { return m_inner.current_process_id(); }
    platform::SimWindow find_window(std::string_view name) override {
        return m_inner.find_window(name);
    }
    platform::SimMessage register_message(std::string_view name) override {
        return m_inner.register_message(name);
    }
    platform::SimAtom add_atom(std::string_view name) override { return m_inner.add_atom(name); }
    void delete_atom(platform::SimAtom atom) override { m_inner.delete_atom(atom); }
    platform::SimBlockCreation create_block(std::string_view name, std::size_t size) override {
        return m_inner.create_block(name, size);
    }
    std::uint8_t* map_block(platform::SimBlock block) override { return m_inner.map_block(block); }
    void unmap_block(std::uint8_t* view) override { m_inner.unmap_block(view); }
    void close_block(platform::SimBlock block) override { m_inner.close_block(block); }
    platform::SimSendOutcome send_message(platform::SimWindow window, platform::SimMessage message,
                                          std::uintptr_t wparam, std::intptr_t lparam,
                                          std::chrono::milliseconds timeout) override;
    void wait(std::chrono::milliseconds duration) override;

private:
    platform::SimTransport& m_inner;
    std::chrono::milliseconds m_send_timeout;
};

} // namespace velquist::testing
