// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in's fault switches and the code each must give the client, for every transport.
#pragma once

#include "simlink/fsuipc_client.h"
#include "support/quick_transport.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velquist::testing {

struct StandInFault {
    const char* name;
    std::vector<std::string> arguments;
    std::uint32_t requested_version;
    simlink::FsuipcResult code;
};

inline std::vector<StandInFault> stand_in_faults() {
    using simlink::FsuipcResult;
    return {
        {"no answer", {"--no-answer"}, 6, FsuipcResult::timed_out},
        {"answer 0", {"--answer", "0"}, 6, FsuipcResult::bad_answer},
        {"answer 2", {"--answer", "2"}, 6, FsuipcResult::bad_answer},
        {"old FSUIPC under FS98MAIN",
         {"--fsuipc-version", "0x19980004"},
         6,
         FsuipcResult::version_check_failed_fs98main},
        {"old FSUIPC under UIPCMAIN",
         {"--class", "UIPCMAIN", "--fsuipc-version", "0x19980004"},
         6,
         FsuipcResult::version_check_failed_uipcmain},
        {"not the signature",
         {"--signature-tag", "0xBEEF"},
         6,
         FsuipcResult::version_check_failed_fs98main},
        {"other simulator", {"--simulator-version", "7"}, 6, FsuipcResult::wrong_simulator_version},
        {"other simulator, any accepted", {"--simulator-version", "7"}, 0, FsuipcResult::ok},
        {"UIPCMAIN", {"--class", "UIPCMAIN"}, 6, FsuipcResult::ok},
    };
}

// Opens a client against a stand-in running with `fault`'s switches and checks its code; a
// time-out must come after all eleven tries, 100 ms apart.
inline void expect_fault_code(platform::SimTransport& transport, const StandInFault& fault) {
    using namespace std::chrono_literals;
    // Only the stand-in that never answers is waited for briefly; the others may answer late.
    QuickTransport quick(transport,
                         fault.code == simlink::FsuipcResult::timed_out ? 100ms : 2000ms);
    simlink::FsuipcClient client(quick);
    simlink::FsuipcResult result = simlink::FsuipcResult::ok;
    EXPECT_EQ(
        client.fsuipc_open(static_cast<simlink::FsuipcSimulator>(fault.requested_version), result),
        fault.code == simlink::FsuipcResult::ok);
    EXPECT_EQ(result, fault.code);
    EXPECT_EQ(client.is_open(), fault.code == simlink::FsuipcResult::ok);
    if (fault.code == simlink::FsuipcResult::timed_out) {
        EXPECT_EQ(quick.asked_timeouts, std::vector<std::chrono::milliseconds>(11, 2000ms));
        EXPECT_EQ(quick.asked_waits, std::vector<std::chrono::milliseconds>(10, 100ms));
    }
    client.fsuipc_close();
}

} // namespace velquist::testing
