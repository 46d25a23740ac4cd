// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fsuipc-sim/offset_space.h"
#include "platform/sim_transport.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace velquist::testing {

// A simulator transport for tests: every step of the link can be made to fail, the shared block
// is plain memory, a simulator behind the window serves `offsets`, and time passes only through
// wait() and sends that time out (`now`), so nothing takes real time.
class FakeSimTransport final : public platform::SimTransport {
public:
    FakeSimTransport();

    // Switches.
    std::uint32_t process_id = 0x1A2B;
    std::vector<std::string> window_classes{"FS98MAIN"};
    bool fail_register = false;
    bool fail_atom = false;
    bool block_exists = false;
    bool fail_create = false;
    bool fail_map = false;
    // Outcomes for the next sends, one each, before the simulator answers by itself.
    std::deque<platform::SimSendOutcome> scripted_sends;
    // The simulator: the offsets it serves (FSUIPC version and FS2002 signature preset) and the
    // answer it gives for a block it could walk to the end.
    fsuipc_sim::OffsetSpace offsets;
    std::uintptr_t answer = 1;
    // Called with the block when a send arrives, before the simulator serves it, and after.
    std::function<void(std::span<std::uint8_t>)> before_serve;
    std::function<void(std::span<std::uint8_t>)> after_serve;

    // What happened.
    std::chrono::milliseconds now{0};
    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::string> found_classes;
    std::vector<std::string> message_names;
    std::vector<std::string> atom_names;
    std::vector<std::string> block_names;
    struct Send {
        platform::SimWindow window;
        platform::SimMessage message;
        std::uintptr_t wparam;
        std::intptr_t lparam;
        std::chrono::milliseconds timeout;
    };
    std::vector<Send> sends;
    struct Write {
        std::uint32_t offset;
        std::vector<std::uint8_t> data;
    };
    std::vector<Write> writes;

    int live_atoms() const;
    int live_blocks() const { return static_cast<int>(m_blocks.size()); }
    int live_views() const { return m_views; }
    // The window handle find_window gives for a class.
    static platform::SimWindow window_of(std::string_view class_name);

    std::uint32_t current_process_id() override { return process_id; }
    platform::SimWindow find_window(std::string_view class_name) override;
    platform::SimMessage register_message(std::string_view name) override;
    platform::SimAtom add_atom(std::string_view name) override;
    void delete_atom(platform::SimAtom atom) override;
    platform::SimBlockCreation create_block(std::string_view name, std::size_t size) override;
    std::uint8_t* map_block(platform::SimBlock block) override;
    void unmap_block(std::uint8_t* view) override;
    void close_block(platform::SimBlock block) override;
    platform::SimSendOutcome send_message(platform::SimWindow window, platform::SimMessage message,
                                          std::uintptr_t wparam, std::intptr_t lparam,
                                          std::chrono::milliseconds timeout) override;
    void wait(std::chrono::milliseconds duration) override;

private:
    std::map<platform::SimAtom, int> m_atom_counts;
    std::map<platform::SimBlock, std::vector<std::uint8_t>> m_blocks;
    platform::SimBlock m_next_block = 1;
    int m_views = 0;
};

} // namespace velquist::testing
