// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim_transport.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velquist::fuzzing {

// A simulator transport whose simulator serves each exchange from `offsets` (bytes past its end
// read as 0), then lays the fuzzer's bytes over the start of the block, so the client walks an
// answer it cannot trust. The block is allocated at exactly the size asked and freed when closed,
// so the sanitizer sees any access past it or after it.
class AnswerBlockTransport final : public platform::SimTransport {
public:
    explicit AnswerBlockTransport(std::span<const std::uint8_t> offsets)
        : m_offsets(offsets) {}

    // Laid over the block after the next exchanges are served; empty leaves the real answer.
    std::span<const std::uint8_t> overlay;

    std::uint32_t current_process_id() override { return 1; }
    platform::SimWindow find_window(std::string_view) override { return 1; }
    platform::SimMessage register_message(std::string_view) override { return 1; }
    platform::SimAtom add_atom(std::string_view) override { return 1; }
    void delete_atom(platform::SimAtom) override {}
    platform::SimBlockCreation create_block(std::string_view, std::size_t size) override;
    std::uint8_t* map_block(platform::SimBlock) override { return m_block.data(); }
    void unmap_block(std::uint8_t*) override {}
    void close_block(platform::SimBlock) override { m_block = {}; }
    platform::SimSendOutcome send_message(platform::SimWindow, platform::SimMessage, std::uintptr_t,
                                          std::intptr_t, std::chrono::milliseconds) override;
    void wait(std::chrono::milliseconds) override {}

private:
    bool serve();

    std::span<const std::uint8_t> m_offsets;
    std::vector<std::uint8_t> m_block;
};

} // namespace velquist::fuzzing
