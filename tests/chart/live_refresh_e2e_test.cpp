// SPDX-License-Identifier: GPL-3.0-or-later
// The live refresh over the POSIX transport against tools/fsuipc-sim holding an aircraft: the
// stand-in encodes the values and the refresh decodes them, each written on its own.
#include "chart/live_refresh.h"
#include "platform/sim_transport_posix.h"
#include "simlink/fsuipc_client.h"
#include "support/chart_fixture.h"
#include "support/stand_in_process.h"
#include "support/temp_folder.h"

#include <csignal>
#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

TEST(LiveRefreshOverTheLink, ReadsTheHeldAircraftOnEveryRefresh) {
    const testing::TempFolder folder;
    const std::string directory = (folder.path() / "run").string();
    testing::StandInProcess stand_in(
        directory, {"--hold", "47.4479,-122.3103,270", "--qnh", "1013.25", "--wind", "315/12"});
    ASSERT_TRUE(stand_in.ready());
    platform::PosixSimTransport transport(directory);
    simlink::FsuipcClient client(transport);
    simlink::FsuipcResult result = simlink::FsuipcResult::ok;
    ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
    const airportdb::AirportRecord airport =
        testing::AirportBuilder()
            .runway(testing::runway("16", "34", 47.43, -122.31, 47.46, -122.31, 160, 340))
            .build();

    AircraftState aircraft;
    const LiveReading first =
        take_live_values(simlink::read_live_exchange(client), aircraft, 1, airport);
    ASSERT_FALSE(first.failed());
    // Within half a raw unit: 4.5e-6 degrees of latitude, 4.2e-8 of longitude.
    EXPECT_NEAR(aircraft.latitude, 47.4479, 1e-5);
    EXPECT_NEAR(aircraft.longitude, -122.3103, 1e-7);
    EXPECT_EQ(aircraft.heading, -90);
    EXPECT_EQ(aircraft.altimeter, 29.92);
    EXPECT_EQ(first.altimeter_label, "Altimeter: 29.92");
    EXPECT_EQ(first.runway_label, "Active Runway: 34");

    const AircraftState held = aircraft;
    const LiveReading second =
        take_live_values(simlink::read_live_exchange(client), aircraft, 1, airport);
    ASSERT_FALSE(second.failed());
    EXPECT_EQ(aircraft, held);
    client.fsuipc_close();
    EXPECT_EQ(stand_in.stop(SIGTERM), 0);
}

} // namespace
} // namespace velquist::chart
