// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a frame from a simulator socket, as both ends do: as a request and as
// an answer. A frame that decodes is exactly the encoding of what it decoded to, so nothing the
// decoders accept can differ from what a sender writes, and a request that decodes fits the
// receiver's buffer.
#include "platform/sim_transport_posix_frames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using namespace velquist::platform;

namespace {

bool same_bytes(const std::vector<std::uint8_t>& encoded, std::span<const std::uint8_t> bytes) {
    return std::equal(encoded.begin(), encoded.end(), bytes.begin(), bytes.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto request = decode_request(bytes)) {
        const std::vector<std::uint8_t> encoded = encode_request(*request);
        if (encoded.size() > sim_frame_limit || !same_bytes(encoded, bytes)) {
            __builtin_trap();
        }
    }
    if (const auto answer = decode_answer(bytes)) {
        if (!same_bytes(encode_answer(*answer), bytes)) {
            __builtin_trap();
        }
    }
    return 0;
}
