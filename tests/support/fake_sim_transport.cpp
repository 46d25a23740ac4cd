// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_sim_transport.h"

#include "fsuipc-sim/request_block.h"

#include <algorithm>

namespace velquist::testing {

namespace {

// Both values need only be different from zero, which is what register_message and add_atom return
// when they are told to fail.
constexpr platform::SimMessage fake_message = 0xC123;
constexpr platform::SimAtom fake_atom = 0xC456;

} // namespace

FakeSimTransport::FakeSimTransport() {
    offsets.put_u32(0x3304, 0x19980005);
    offsets.put_u32(0x3308, 0xFADE0006);
}

int FakeSimTransport::live_atoms() const {
    // Counts additions not yet released: two add_atom calls and one delete_atom leave 1.
    int live = 0;
    for (const auto& [atom, count] : m_atom_counts) {
        live += count;
    }
    return live;
}

platform::SimWindow FakeSimTransport::window_of(std::string_view class_name) {
    // Two distinct handles let a test tell from a recorded send which window it went to.
    return class_name == "UIPCMAIN" ? 0x1001 : 0x2002;
}

platform::SimWindow FakeSimTransport::find_window(std::string_view class_name) {
    // Recorded before the lookup, so searches that find nothing are listed too.
    found_classes.emplace_back(class_name);
    const bool present =
        std::find(window_classes.begin(), window_classes.end(), class_name) != window_classes.end();
    return present ? window_of(class_name) : 0;
}

platform::SimMessage FakeSimTransport::register_message(std::string_view name) {
    message_names.emplace_back(name);
    return fail_register ? 0 : fake_message;
}

platform::SimAtom FakeSimTransport::add_atom(std::string_view name) {
    atom_names.emplace_back(name);
    if (fail_atom) {
        return 0;
    }
    // Every name gets the same atom, with a count per addition, as Windows keeps for global atoms.
    // Each add needs its own delete.
    ++m_atom_counts[fake_atom];
    return fake_atom;
}

void FakeSimTransport::delete_atom(platform::SimAtom atom) {
    const auto found = m_atom_counts.find(atom);
    // An unknown or already released atom is ignored, so the count never drops below zero.
    if (found != m_atom_counts.end() && found->second > 0) {
        --found->second;
    }
}

platform::SimBlockCreation FakeSimTransport::create_block(std::string_view name, std::size_t size) {
    block_names.emplace_back(name);
    if (fail_create) {
        return {};
    }
    // Filled with a nonzero byte, so that a client counting on a zeroed block is noticed.
    m_blocks[m_next_block] = std::vector<std::uint8_t>(size, 0xEE);
    // block_exists only changes the flag reported back; a new block is made either way. Handles
    // start at 1.
    return {m_next_block++, block_exists};
}

std::uint8_t* FakeSimTransport::map_block(platform::SimBlock block) {
    const auto found = m_blocks.find(block);
    if (fail_map || found == m_blocks.end()) {
        return nullptr;
    }
    ++m_views;
    // Points into the block's own storage, so it is valid only until close_block erases that
    // block.
    return found->second.data();
}

void FakeSimTransport::unmap_block(std::uint8_t*) {
    // The pointer is not checked. One unmap too many makes live_views() negative, and closing a
    // block does not lower it, so a forgotten unmap stays visible.
    --m_views;
}

void FakeSimTransport::close_block(platform::SimBlock block) {
    m_blocks.erase(block);
}

platform::SimSendOutcome FakeSimTransport::send_message(platform::SimWindow window,
                                                        platform::SimMessage message,
                                                        std::uintptr_t wparam, std::intptr_t lparam,
                                                        std::chrono::milliseconds timeout) {
    sends.push_back({window, message, wparam, lparam, timeout});
    if (!scripted_sends.empty()) {
        // A scripted outcome replaces the simulator entirely: the block is not served and neither
        // hook runs. Only a time-out moves the clock, by the full time asked for.
        const platform::SimSendOutcome outcome = scripted_sends.front();
        scripted_sends.pop_front();
        if (outcome.status == platform::SimSendStatus::timed_out) {
            now += timeout;
        }
        return outcome;
    }
    // The simulator finds the block by the atom, as FSUIPC would by its name.
    if (m_blocks.empty() || wparam != fake_atom || m_atom_counts[fake_atom] == 0) {
        return {platform::SimSendStatus::answered, 0};
    }
    // The map is ordered by handle, so this is the oldest block still open.
    const std::span<std::uint8_t> block(m_blocks.begin()->second);
    if (before_serve) {
        before_serve(block);
    }
    const fsuipc_sim::BlockService service = fsuipc_sim::serve_block(
        block, offsets, [this](std::uint32_t offset, std::span<const std::uint8_t> data) {
            // The bytes are copied, so the record stays valid after the block changes or is
            // closed.
            writes.push_back({offset, {data.begin(), data.end()}});
        });
    if (after_serve) {
        after_serve(block);
    }
    // An incomplete walk shows in the value 0, not in the status.
    return {platform::SimSendStatus::answered, service.complete ? answer : 0};
}

void FakeSimTransport::wait(std::chrono::milliseconds duration) {
    waits.push_back(duration);
    now += duration;
}

} // namespace velquist::testing
