// SPDX-License-Identifier: GPL-3.0-or-later
// Idle connections against a simulator socket, for every side that serves one.
#pragma once

#include "simlink/fsuipc_client.h"
#include "support/six_values.h"
#include "support/socket_probe.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace velquist::testing {

// One process holds a hundred connections to `socket_path` that never send; a client over
// `transport` must still open the link and read the six values while they are held. The bound is
// half the ten seconds after which the server closes an idle connection: a server that serves
// only once the idle ones are gone fails it, and a loaded test machine does not.
inline void expect_served_past_idle_connections(platform::SimTransport& transport,
                                                const std::string& socket_path) {
    std::vector<int> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(idle_connection(socket_path));
        ASSERT_GE(idle.back(), 0) << i;
    }
    const auto asked = std::chrono::steady_clock::now();
    simlink::FsuipcClient client(transport);
    simlink::FsuipcResult result = simlink::FsuipcResult::ok;
    ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    SixValues values;
    EXPECT_TRUE(read_six_values(client, values, result));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
    client.fsuipc_close();
    for (const int fd : idle) {
        close(fd);
    }
}

} // namespace velquist::testing
