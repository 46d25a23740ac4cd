// SPDX-License-Identifier: GPL-3.0-or-later
#include "answer_block_transport.h"

#include "base/little_endian.h"

#include <algorithm>
#include <optional>

namespace velquist::fuzzing {

namespace {

constexpr std::uint32_t request_end = 0;
constexpr std::uint32_t request_read = 1;
constexpr std::uint32_t request_write = 2;

} // namespace

platform::SimBlockCreation AnswerBlockTransport::create_block(std::string_view, std::size_t size) {
    m_block.assign(size, 0xEE);
    return {1, false};
}

platform::SimSendOutcome AnswerBlockTransport::send_message(platform::SimWindow,
                                                            platform::SimMessage, std::uintptr_t,
                                                            std::intptr_t,
                                                            std::chrono::milliseconds) {
    const bool complete = serve();
    std::copy_n(overlay.begin(), std::min(overlay.size(), m_block.size()), m_block.begin());
    return {platform::SimSendStatus::answered, complete ? 1u : 0u};
}

// The simulator's half of the exchange, with a flat copy of the offsets rather than the
// stand-in's, whose byte-by-byte reads would cost most of each run: fills the reads and passes
// over the writes up to the end marker. False when the block is not well formed.
bool AnswerBlockTransport::serve() {
    base::LittleEndianReader in(m_block);
    while (true) {
        const std::optional<std::uint32_t> type = in.u32();
        if (!type || *type == request_end) {
            return type.has_value();
        }
        const std::optional<std::uint32_t> offset = in.u32();
        const std::optional<std::uint32_t> size = in.u32();
        const std::optional<std::uint32_t> token =
            *type == request_read ? in.u32() : std::optional<std::uint32_t>{0};
        if ((*type != request_read && *type != request_write) || !offset || !size || !token ||
            *size > in.remaining()) {
            return false;
        }
        if (*type == request_read) {
            const auto data = std::span(m_block).subspan(in.position(), *size);
            std::fill(data.begin(), data.end(), std::uint8_t{0});
            if (*offset < m_offsets.size()) {
                std::copy_n(m_offsets.begin() + *offset,
                            std::min<std::size_t>(*size, m_offsets.size() - *offset), data.begin());
            }
        }
        if (!in.seek(in.position() + *size)) {
            return false;
        }
    }
}

} // namespace velquist::fuzzing
