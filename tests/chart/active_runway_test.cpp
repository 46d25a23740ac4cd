// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/active_runway.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>
#include <map>

namespace velquist::chart {
namespace {

using testing::AirportBuilder;

// Checks which runway end is named as active for a given wind. The longest runway within the
// airport's count is chosen first; then its designator end is kept unless the wind is above five
// knots and more than 90 degrees off that end's heading, when the reciprocal is named. The helpers
// build runways that share the same position numbers and differ in names, heading and length, so
// those alone decide the results.
airportdb::RunwayEntry runway_of(std::string designator, std::string recip,
                                 std::int16_t mag_heading, std::int32_t length_raw = 3000) {
    airportdb::RunwayEntry r =
        testing::runway(std::move(designator), std::move(recip), 47, 8, 47.01, 8, mag_heading,
                        static_cast<std::int16_t>(mag_heading + 180));
    r.length_raw = length_raw;
    return r;
}

airportdb::AirportRecord one_runway(airportdb::RunwayEntry r) {
    return AirportBuilder().runway(std::move(r)).build();
}

TEST(ActiveRunway, WindAboveFiveKnotsPicksTheEndIntoTheWind) {
    struct Case {
        const char* runway;
        std::int16_t wind_from;
        std::uint16_t speed;
        const char* active;
    };
    // The angle is taken the short way round the compass. For 04, heading 40, a wind from 315 is
    // 275 degrees away one way but 85 the other, so 04 stays; 310 gives exactly 90 and stays,
    // while 309 gives 91 and turns to 22. A plain subtraction would get all three wrong or right
    // by chance.
    const Case cases[] = {
        // 16/34, the designator end heading 160.
        {"16", 45, 6, "34"},
        {"16", 135, 6, "16"},
        {"16", 225, 6, "16"},
        {"16", 315, 6, "34"},
        {"16", 0, 6, "34"},
        {"16", 360, 6, "34"},
        {"16", 315, 5, "16"}, // calm enough: the designator whatever the wind
        {"16", 250, 6, "16"}, // exactly 90 degrees either side keeps the designator
        {"16", 70, 6, "16"},
        {"16", 251, 6, "34"},
        // 04/22, heading 40.
        {"04", 45, 6, "04"},
        {"04", 135, 6, "22"},
        {"04", 225, 6, "22"},
        {"04", 315, 6, "04"},
        {"04", 225, 5, "04"},
        {"04", 310, 6, "04"},
        {"04", 309, 6, "22"},
        // 09/27, heading 90: north and south winds are square across it.
        {"09", 45, 6, "09"},
        {"09", 135, 6, "09"},
        {"09", 225, 6, "27"},
        {"09", 315, 6, "27"},
        {"09", 0, 6, "09"},
        {"09", 180, 6, "09"},
        {"09", 270, 0, "09"},
    };
    const std::map<std::string, airportdb::RunwayEntry> runways{{"16", runway_of("16", "34", 160)},
                                                                {"04", runway_of("04", "22", 40)},
                                                                {"09", runway_of("09", "27", 90)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.runway << " wind " << c.wind_from << "/" << c.speed);
        // The speed goes before the direction in this call, the reverse of the order in the table
        // and the trace. Both are integers, so swapping them would still compile.
        EXPECT_EQ(active_runway(one_runway(runways.at(c.runway)), c.speed, c.wind_from), c.active);
    }
}

TEST(ActiveRunway, TheLongestCountedRunwayIsTheOneUsed) {
    // The longest runway is neither first nor last, and the tie at 3500 shows that a later runway
    // has to be strictly longer to take over. The wind of 3 knots below keeps the designator end,
    // so only the choice of runway is tested.
    const airportdb::AirportRecord longest_second = AirportBuilder()
                                                        .runway(runway_of("04", "22", 40, 2000))
                                                        .runway(runway_of("16", "34", 160, 3500))
                                                        .runway(runway_of("09", "27", 90, 3500))
                                                        .build();
    EXPECT_EQ(active_runway(longest_second, 3, 0), "16"); // the first of the equal longest

    airportdb::AirportRecord miscounted = longest_second;
    // With a count of one, the 2000 runway wins although longer ones are stored behind it. The
    // count limits the search from above, and the number of stored runways limits it too.
    miscounted.runway_count = 1;
    EXPECT_EQ(active_runway(miscounted, 3, 0), "04");
    miscounted.runway_count = 50; // only what was stored is read
    EXPECT_EQ(active_runway(miscounted, 3, 0), "16");
}

TEST(ActiveRunway, AnAirportWithoutRunwaysHasNone) {
    EXPECT_EQ(active_runway(AirportBuilder().build(), 12, 270), "");
    // At 12 knots from 270 this runway would answer 34, being 110 degrees off 160, so the empty
    // result comes from the count alone. A negative count must act as zero and not turn into a
    // huge unsigned number.
    airportdb::AirportRecord uncounted = one_runway(runway_of("16", "34", 160));
    uncounted.runway_count = 0;
    EXPECT_EQ(active_runway(uncounted, 12, 270), "");
    uncounted.runway_count = -1;
    EXPECT_EQ(active_runway(uncounted, 12, 270), "");
}

TEST(ActiveRunway, LabelNamesTheRunwayOrNothing) {
    EXPECT_EQ(active_runway_label("34"), "Active Runway: 34");
    // The label keeps its trailing space when there is no runway.
    EXPECT_EQ(active_runway_label(""), "Active Runway: ");
}

} // namespace
} // namespace velquist::chart
