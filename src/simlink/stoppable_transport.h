// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim_transport.h"

#include <condition_variable>
#include <mutex>

namespace velquist::simlink {

// Hands every call to another transport until stop(): from then on a send fails at once and a
// wait returns at once, so a client in the middle of its tries against a hung simulator gives
// up after the try in progress rather than after all of them.
class StoppableTransport final : public platform::SimTransport {
public:
    explicit StoppableTransport(platform::SimTransport& inner)
        : m_inner(inner) {}

    // May be called from any thread.
    void stop();

    std::uint32_t current_process_id() override { return m_inner.current_process_id(); }
    platform::SimWindow find_window(std::string_view class_name) override {
        return m_inner.find_window(class_name);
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
    bool stopped();

    platform::SimTransport& m_inner;
    std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
};

} // namespace velquist::simlink
