// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fsuipc-sim/held_state.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace velquist::fsuipc_sim {

// What the stand-in serves and how it misbehaves, the same on every system.
struct StandInOptions {
    std::string window_class = "FS98MAIN";
    double latitude = 47.4479;
    double longitude = -122.3103;
    double start_at = 0;
    double time_scale = 1;
    bool holding = false;
    HeldState held;
    std::uint32_t fsuipc_version = 0x19980005;
    std::uint16_t signature_tag = 0xFADE;
    std::uint16_t simulator_version = 6;
    bool no_answer = false;
    std::uint64_t answer = 1;
    std::uint64_t crash_after = 0;
    bool print = false;
};

// The command-line switches for the options; each system's program adds its own beside them.
void add_stand_in_options(CLI::App& app, StandInOptions& options);

} // namespace velquist::fsuipc_sim
