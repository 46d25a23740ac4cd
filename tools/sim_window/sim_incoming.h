// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace velquist::fsuipc_sim {

// One message as the simulator side receives it, on either system. `block` is the shared block
// that came with it, mapped for the duration of the handler; empty when none came or it was
// unusable (on POSIX not a sealed memory file of at least the block size, on Windows no mapping
// of the atom's name that maps at the block size).
struct SimIncoming {
    std::string message_name;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
    std::span<std::uint8_t> block;
    // How long the sender waits for the answer; 0 where the system does not say (Windows).
    std::chrono::milliseconds timeout{0};
};

// The answer to send, or nullopt to keep the sender waiting, as a window that stopped responding
// would.
using SimHandler = std::function<std::optional<std::uint64_t>(const SimIncoming&)>;

} // namespace velquist::fsuipc_sim
