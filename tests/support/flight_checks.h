// SPDX-License-Identifier: GPL-3.0-or-later
// What every way to the stand-in must bring back: the first values of its scripted flight, and a
// held state exactly.
#pragma once

#include "support/six_values.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velquist::testing {

// The flight starts taxiing east on the apron south-west of the airport.
inline void expect_start_of_scripted_flight(const SixValues& values) {
    const double latitude = values.latitude * 90.0 / 10001750.0;
    EXPECT_NEAR(latitude, 47.4479, 0.02);
    EXPECT_LT(latitude, 47.4479);
    EXPECT_NEAR(values.longitude * 360.0 / 4294967296.0, -122.3103, 0.02);
    EXPECT_EQ(values.heading, 0x40000000);
    EXPECT_NEAR(values.qnh / 16.0, 1013.25, 8.1);
    EXPECT_NEAR(values.wind_direction * 360.0 / 65536.0, 270.0, 40.1);
    EXPECT_LE(values.wind_speed, 14);
}

// How the stand-in with --print shows the client's opening exchange, read from the client's block.
inline constexpr char opening_exchange_printed[] =
    "exchange 1 (taxi): read 0x3304/4 0x19980005; read 0x3308/4 0xFADE0006; write 0x330A/2;";

// On the threshold of KSEA's runway 16L, heading 180 true, QNH 1000 mb, wind from 160 at 12 knots.
inline std::vector<std::string> held_arguments() {
    return {"--hold", "47.46354,-122.30776,180", "--qnh", "1000", "--wind", "160/12"};
}

inline void expect_held_values(const SixValues& values) {
    EXPECT_NEAR(values.latitude * 90.0 / 10001750.0, 47.46354, 1e-5);
    EXPECT_NEAR(values.longitude * 360.0 / 4294967296.0, -122.30776, 1e-5);
    EXPECT_EQ(values.heading, static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(values.qnh, 16000);
    EXPECT_EQ(values.wind_speed, 12);
}

} // namespace velquist::testing
