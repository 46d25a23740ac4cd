// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquist::platform {

// What travels on a simulator socket: one request, then at most one answer, on a fresh
// connection per message. The request carries what a window message carries, with the
// registered message by its name (numbers are local to each process here); the shared block
// goes along as a file descriptor. The sender's time-out goes too, so that a side which passes
// the message on (the bridge into Wine) waits no longer than the sender does.
struct SimRequestFrame {
    std::string message_name;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
    std::uint32_t timeout_ms = 0;
};

// No frame is longer; a receiver reads into a buffer of this size and drops anything longer.
inline constexpr std::size_t sim_frame_limit = 512;
inline constexpr std::size_t sim_message_name_limit = 255;

std::vector<std::uint8_t> encode_request(const SimRequestFrame& request);
// nullopt unless the bytes are exactly one well-formed request.
[[nodiscard]] std::optional<SimRequestFrame> decode_request(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> encode_answer(std::uint64_t answer);
[[nodiscard]] std::optional<std::uint64_t> decode_answer(std::span<const std::uint8_t> bytes);

} // namespace velquist::platform
