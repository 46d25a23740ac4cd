// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fsuipc-sim/offset_space.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace velquist::fsuipc_sim {

enum class RequestType : std::uint32_t { end = 0, read = 1, write = 2 };

struct ServedRequest {
    RequestType type;
    std::uint32_t offset;
    std::uint32_t size;
};

struct BlockService {
    // The walk reached an end marker; otherwise it stopped at an unknown type or a request that
    // runs past the block, and the requests after that were not carried out.
    bool complete = false;
    std::vector<ServedRequest> requests;
};

using WriteSink = std::function<void(std::uint32_t offset, std::span<const std::uint8_t> data)>;

// Carries out the requests packed from the block's start, the simulator's half of an exchange:
// a read gets its data from `space`, a write goes to `on_write`.
BlockService serve_block(std::span<std::uint8_t> block, const OffsetSpace& space,
                         const WriteSink& on_write);

} // namespace velquist::fsuipc_sim
