// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fsuipc-sim/offset_space.h"
#include "fsuipc-sim/stand_in_options.h"
#include "sim_window/sim_incoming.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace velquist::fsuipc_sim {

// The stand-in's answer to one message, whichever system's window received it: the flight (or
// the held state) published into the offsets, the block's requests carried out, and the fault
// switches applied.
class StandInService {
public:
    explicit StandInService(const StandInOptions& options);

    // The answer to send, or nullopt to leave the sender waiting (--no-answer).
    std::optional<std::uint64_t> answer(const SimIncoming& incoming);

    // --crash-after's count of exchanges has been reached.
    bool crash_due() const;

private:
    const StandInOptions& m_options;
    OffsetSpace m_space;
    std::chrono::steady_clock::time_point m_started;
    std::uint64_t m_exchanges = 0;
};

} // namespace velquist::fsuipc_sim
