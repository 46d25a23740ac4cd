// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim_transport_posix_frames.h"

#include "base/little_endian.h"

namespace velquist::platform {

namespace {

// The first field of each frame. It keeps a request from being read as an answer, or the reverse.
constexpr std::uint32_t kind_request = 1;
constexpr std::uint32_t kind_answer = 2;

// Low half first, which makes the eight bytes little-endian as a whole: 0x0000000100000002 is
// written as 2, then 1.
void put_u64(base::LittleEndianWriter& writer, std::uint64_t value) {
    writer.u32(static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
    writer.u32(static_cast<std::uint32_t>(value >> 32));
}

std::optional<std::uint64_t> get_u64(base::LittleEndianReader& reader) {
    const std::optional<std::uint32_t> low = reader.u32();
    const std::optional<std::uint32_t> high = reader.u32();
    if (!low || !high) {
        return std::nullopt;
    }
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. The halves 2 and
    // 1 give 0x0000000100000002 again.
    return std::uint64_t{*high} << 32 | *low;
}

} // namespace

std::vector<std::uint8_t> encode_request(const SimRequestFrame& request) {
    base::LittleEndianWriter writer;
    writer.u32(kind_request);
    // Cut to the limit that decode_request enforces, so an over-long name goes out shortened
    // instead of having the whole frame refused.
    writer.text16(request.message_name.substr(0, sim_message_name_limit));
    put_u64(writer, request.wparam);
    // The sign survives the trip: -1 travels as 64 one bits, and the cast in decode_request makes
    // it -1 again.
    put_u64(writer, static_cast<std::uint64_t>(request.lparam));
    writer.u32(request.timeout_ms);
    return writer.take();
}

std::optional<SimRequestFrame> decode_request(std::span<const std::uint8_t> bytes) {
    base::LittleEndianReader reader(bytes);
    // An empty optional compares unequal to any number, so input too short for the kind is refused
    // here as well.
    if (reader.u32() != kind_request) {
        return std::nullopt;
    }
    SimRequestFrame request;
    const std::optional<std::string> name = reader.text16();
    const std::optional<std::uint64_t> wparam = get_u64(reader);
    const std::optional<std::uint64_t> lparam = get_u64(reader);
    const std::optional<std::uint32_t> timeout_ms = reader.u32();
    // The fields are judged together after reading, and bytes left over refuse the frame just as
    // missing ones do. The fields must be read in the order encode_request writes them.
    if (!name || name->size() > sim_message_name_limit || !wparam || !lparam || !timeout_ms ||
        reader.remaining() != 0) {
        return std::nullopt;
    }
    request.message_name = *name;
    request.wparam = *wparam;
    request.lparam = static_cast<std::int64_t>(*lparam);
    request.timeout_ms = *timeout_ms;
    return request;
}

std::vector<std::uint8_t> encode_answer(std::uint64_t answer) {
    base::LittleEndianWriter writer;
    writer.u32(kind_answer);
    put_u64(writer, answer);
    return writer.take();
}

std::optional<std::uint64_t> decode_answer(std::span<const std::uint8_t> bytes) {
    base::LittleEndianReader reader(bytes);
    if (reader.u32() != kind_answer) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> answer = get_u64(reader);
    // The answer must fill the frame exactly. An answer of 0 is valid and differs from nullopt,
    // which receive_answer reports as a failed send.
    if (!answer || reader.remaining() != 0) {
        return std::nullopt;
    }
    return answer;
}

} // namespace velquist::platform
