// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/frequencies_message.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

// Compares the whole message text for an airport with all its frequencies and for one with none,
// so a change to wording, order or line ends shows up.
TEST(FrequenciesMessage, NineLinesInTheirOrderWithOrWithoutFrequencies) {
    const airportdb::AirportRecord full = testing::seattle_with_frequencies();
    EXPECT_EQ(frequencies_message(full),
              "Airport: Seattle Tacoma Intl\r\nICAO_ID: KSEA\r\nClearance Frequency: 128.0\r\n"
              "Tower Frequency: 119.9\r\nGround Frequency: 121.7\r\nDeparture Frequency: 120.4\r\n"
              "Approach Frequency: 119.2\r\nCenter Frequency: 125.6\r\nATIS Frequency: 118.0");

    // With no frequencies set, every label must stay, with its trailing space, so the message
    // keeps nine lines. The last line has no line end in either case.
    airportdb::AirportRecord empty;
    empty.name = "Nowhere";
    empty.icao = "XXXX";
    const std::string text = frequencies_message(empty);
    EXPECT_EQ(text, "Airport: Nowhere\r\nICAO_ID: XXXX\r\nClearance Frequency: \r\n"
                    "Tower Frequency: \r\nGround Frequency: \r\nDeparture Frequency: \r\n"
                    "Approach Frequency: \r\nCenter Frequency: \r\nATIS Frequency: ");
}

} // namespace
} // namespace velquist::chart
