// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the client's exchange over a simulator that leaves arbitrary bytes in the shared block.
// The input is a few rounds, each: a request count (u8), per request a kind (u8: read into a
// buffer, read with no buffer, or write), an offset and a size (u16 each), then the length of the
// bytes laid over the answer (u16) and those bytes. Whatever the block holds, the answer walk may
// write only into the buffers queued for it, within them; over an untouched answer every buffer
// gets what the simulator holds at its offset.
#include "answer_block_transport.h"
#include "base/little_endian.h"
#include "simlink/fsuipc_client.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using namespace velquist;

namespace {

constexpr int max_rounds = 4;
constexpr std::size_t max_requests = 8;
constexpr std::size_t guard = 16;
constexpr std::uint8_t guard_byte = 0xA5;
constexpr std::uint8_t unwritten_byte = 0x5A;

// The simulator's offsets, distinct bytes with the versions an FS2002 link opens on. Longer than
// the offsets proper, so that every read the input can queue (a 16-bit offset and a size within
// the queue) lies inside.
const std::vector<std::uint8_t>& simulator_offsets() {
    static const std::vector<std::uint8_t> offsets = [] {
        std::vector<std::uint8_t> o(0x10000 + simlink::fsuipc_queue_limit);
        for (std::size_t i = 0; i < o.size(); ++i) {
            o[i] = static_cast<std::uint8_t>(i * 151 + i / 256);
        }
        const auto put_u32 = [&o](std::size_t at, std::uint32_t value) {
            for (std::size_t b = 0; b < 4; ++b) {
                o[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
            }
        };
        put_u32(0x3304, 0x19980005);
        put_u32(0x3308, 0xFADE0006);
        return o;
    }();
    return offsets;
}

// A read's destination with guard bytes on both sides.
class GuardedBuffer {
public:
    GuardedBuffer(std::uint32_t offset, std::uint32_t size)
        : m_offset(offset)
        , m_bytes(guard + size + guard, guard_byte) {
        std::fill_n(data(), size, unwritten_byte);
    }

    std::uint8_t* data() { return m_bytes.data() + guard; }
    std::size_t size() const { return m_bytes.size() - 2 * guard; }

    bool guards_intact() const {
        const auto is_guard = [](std::uint8_t b) {
            return b == guard_byte;
        };
        return std::all_of(m_bytes.begin(), m_bytes.begin() + guard, is_guard) &&
               std::all_of(m_bytes.end() - guard, m_bytes.end(), is_guard);
    }

    bool holds_simulator_bytes() const {
        return std::memcmp(m_bytes.data() + guard, simulator_offsets().data() + m_offset, size()) ==
               0;
    }

private:
    std::uint32_t m_offset;
    std::vector<std::uint8_t> m_bytes;
};

// Queues one round's requests; `buffers` receives the destinations of the reads the client took,
// `queued` whether it took any request. False when the input ends inside the round.
bool queue_requests(base::LittleEndianReader& in, simlink::FsuipcClient& client,
                    std::vector<GuardedBuffer>& buffers, bool& queued) {
    static const std::vector<std::uint8_t> source(simlink::fsuipc_queue_limit, 0x3C);
    const auto count = in.u8();
    if (!count) {
        return false;
    }
    for (std::size_t i = 0; i < *count % (max_requests + 1); ++i) {
        const auto kind = in.u8();
        const auto offset = in.u16();
        const auto size = in.u16();
        if (!kind || !offset || !size) {
            return false;
        }
        const std::uint32_t length = *size % simlink::fsuipc_queue_limit;
        simlink::FsuipcResult result;
        switch (*kind % 3) {
        case 0: {
            GuardedBuffer buffer(*offset, length);
            if (client.fsuipc_read(*offset, length, buffer.data(), result)) {
                buffers.push_back(std::move(buffer));
                queued = true;
            }
            break;
        }
        case 1:
            queued = client.fsuipc_read(*offset, length, nullptr, result) || queued;
            break;
        default:
            queued = client.fsuipc_write(*offset, length, source.data(), result) || queued;
            break;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::AnswerBlockTransport transport(simulator_offsets());
    simlink::FsuipcClient client(transport);
    simlink::FsuipcResult result;
    if (!client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result)) {
        __builtin_trap();
    }
    base::LittleEndianReader in(std::span(data, size));
    for (int round = 0; round < max_rounds; ++round) {
        // A round's buffers are freed at its end, so a later walk that wrote through a stale
        // index would be caught writing into freed memory.
        std::vector<GuardedBuffer> buffers;
        bool queued = false;
        if (!queue_requests(in, client, buffers, queued)) {
            break;
        }
        const auto length = in.u16();
        if (!length) {
            break;
        }
        const std::size_t overlay_size = std::min<std::size_t>(*length, in.remaining());
        transport.overlay = std::span(data + in.position(), overlay_size);
        if (!in.seek(in.position() + overlay_size)) {
            __builtin_trap(); // the overlay was cut to what remains
        }
        const bool processed = client.fsuipc_process(result);
        for (const GuardedBuffer& buffer : buffers) {
            if (!buffer.guards_intact() || (overlay_size == 0 && !buffer.holds_simulator_bytes())) {
                __builtin_trap();
            }
        }
        if (overlay_size == 0 && processed != queued) {
            __builtin_trap();
        }
    }
    return 0;
}
