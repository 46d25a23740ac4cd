// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in's own logic: its walk over a request block, its scripted flight and its held
// state.
#include "fsuipc-sim/held_state.h"
#include "fsuipc-sim/offset_space.h"
#include "fsuipc-sim/request_block.h"
#include "fsuipc-sim/scripted_flight.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace velquist::fsuipc_sim {
namespace {

void put_u32(std::vector<std::uint8_t>& block, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

TEST(StandInBlock, ReadsAreFilledAndWritesHandedOn) {
    OffsetSpace space;
    space.put_u32(0x3304, 0x19980005);
    space.put_u16(0xFFFF, 0xABCD); // only the low byte fits below the end
    // The filler 0xEE differs from all expected data, so a byte the walk failed to fill stands
    // out.
    std::vector<std::uint8_t> block(64, 0xEE);
    // A read has a 16-byte header of type, offset, size and destination, followed by room for the
    // data, here bytes 16 to 19.
    put_u32(block, 0, 1); // read 0x3304, 4 bytes
    put_u32(block, 4, 0x3304);
    put_u32(block, 8, 4);
    put_u32(block, 12, 99);
    // A write has no destination word: its header is 12 bytes, and its data follows at once in
    // bytes 32 and 33.
    put_u32(block, 20, 2); // write 0x330A, 2 bytes
    put_u32(block, 24, 0x330A);
    put_u32(block, 28, 2);
    block[32] = 0x11;
    block[33] = 0x22;
    // Requests follow each other without padding, so this one starts at 34, which is not a
    // multiple of four.
    put_u32(block, 34, 1); // read 0xFFFF, 2 bytes
    put_u32(block, 38, 0xFFFF);
    put_u32(block, 42, 2);
    put_u32(block, 46, 0);
    // A type of 0 ends the walk. Without it the filler would be taken for another request.
    put_u32(block, 52, 0);

    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> writes;
    const BlockService service =
        serve_block(block, space, [&](std::uint32_t offset, std::span<const std::uint8_t> data) {
            writes.push_back({offset, {data.begin(), data.end()}});
        });
    EXPECT_TRUE(service.complete);
    ASSERT_EQ(service.requests.size(), 3u);
    EXPECT_EQ(service.requests[1].type, RequestType::write);
    // 0x19980005 with its lowest byte first.
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 16, block.begin() + 20),
              (std::vector<std::uint8_t>{0x05, 0x00, 0x98, 0x19}));
    EXPECT_EQ(block[12], 99); // the destination comes back unchanged
    // Offset 0xFFFF is the last one. The byte beyond it reads as 0, which must replace the filler.
    EXPECT_EQ(block[50], 0xCD);
    EXPECT_EQ(block[51], 0x00);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, 0x330Au);
    EXPECT_EQ(writes[0].second, (std::vector<std::uint8_t>{0x11, 0x22}));
    // These four bytes include 0x330A. They are still 0 because serve_block hands a write to the
    // callback and does not store it itself.
    EXPECT_EQ(space.get_u32(0x3308), 0u);
}

// Checks that a walk which cannot go on reports itself incomplete, yet keeps the requests served
// before that point.
TEST(StandInBlock, WalkStopsInsideTheBlock) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> words;
        std::size_t served;
    };
    // The words are laid out as in the test above. A zero-size read takes 16 bytes and a zero-size
    // write 12. In the third case the size plus the 12 header bytes would wrap to 11 in 32 bits
    // and seem to fit. In the last, both writes are served, but the block ends where the next type
    // should be.
    const Case cases[] = {
        {"unknown type", {1, 0, 0, 0, 3, 0, 0}, 1},    {"read past the end", {1, 0, 100, 0}, 0},
        {"write past the end", {2, 0, 0xFFFFFFFF}, 0}, {"header cut short", {2, 0}, 0},
        {"no end marker", {2, 0, 0, 2, 0, 0}, 2},
    };
    const OffsetSpace space;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> block(c.words.size() * 4);
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            put_u32(block, i * 4, c.words[i]);
        }
        const BlockService service =
            serve_block(block, space, [](std::uint32_t, std::span<const std::uint8_t>) {});
        EXPECT_FALSE(service.complete);
        EXPECT_EQ(service.requests.size(), c.served);
    }
}

TEST(StandInFlight, TaxisTakesOffAndCirclesTheAirport) {
    const double lat = 47.4479;
    const double lon = -122.3103;
    const FlightState start = flight_state_at(lat, lon, 0);
    EXPECT_EQ(start.phase, "taxi");
    EXPECT_EQ(start.heading_deg, 90);
    // The taxi starts south-west of the airport and leads east to the runway's line.
    EXPECT_LT(start.latitude_deg, lat);
    EXPECT_LT(start.longitude_deg, lon);

    EXPECT_EQ(flight_state_at(lat, lon, 53).phase, "line-up");
    const FlightState rolling = flight_state_at(lat, lon, 70);
    EXPECT_EQ(rolling.phase, "take-off");
    EXPECT_EQ(rolling.heading_deg, 0);
    // The take-off roll runs due north along the airport's own longitude.
    EXPECT_NEAR(rolling.longitude_deg, lon, 1e-9);

    // Lift-off over the airport, then back over it after each lap of 2 pi 2500 m at 75 m/s.
    const double lift_off = 50 + 6 + 30;
    // One lap takes about 209.4 s.
    const double lap = 2 * 3.14159265358979 * 2500 / 75;
    for (const double t : {lift_off, lift_off + lap, lift_off + 3 * lap}) {
        const FlightState over = flight_state_at(lat, lon, t);
        EXPECT_EQ(over.phase, "circling");
        EXPECT_NEAR(over.latitude_deg, lat, 1e-6);
        EXPECT_NEAR(over.longitude_deg, lon, 1e-6);
    }
    // A left turn: a quarter lap after lift-off the aircraft heads west, half a lap south.
    EXPECT_NEAR(flight_state_at(lat, lon, lift_off + lap / 4).heading_deg, 270, 1e-6);
    EXPECT_NEAR(flight_state_at(lat, lon, lift_off + lap / 2).heading_deg, 180, 1e-6);

    // The heading never jumps between two seconds, and the wind crosses 5 knots both ways.
    bool calm = false;
    bool windy = false;
    // 1200 s cover all phases and more than five laps.
    for (int t = 1; t < 1200; ++t) {
        const FlightState a = flight_state_at(lat, lon, t - 1);
        const FlightState b = flight_state_at(lat, lon, t);
        // remainder folds the difference into -180 to 180, so a step from 359 to 1 counts as 2
        // degrees and not 358.
        const double step = std::fabs(std::remainder(b.heading_deg - a.heading_deg, 360.0));
        // The fastest turn is the line-up, 90 degrees in 6 s or 15 a second. Circling turns less
        // than 2 degrees a second.
        EXPECT_LT(step, 16.0) << "at " << t;
        EXPECT_GE(b.heading_deg, 0);
        EXPECT_LT(b.heading_deg, 360);
        calm = calm || b.wind_speed_kt <= 5;
        windy = windy || b.wind_speed_kt > 5;
    }
    EXPECT_TRUE(calm);
    EXPECT_TRUE(windy);
}

TEST(StandInFlight, ValuesArePublishedInTheSimulatorsUnits) {
    struct Case {
        const char* name;
        FlightState state;
        std::uint32_t latitude;
        std::uint32_t longitude;
        std::uint32_t heading;
        std::uint16_t qnh;
        std::uint16_t wind_from;
        std::uint16_t wind_speed;
    };
    // Worked through for the first case: 1013.25 * 16 = 16212 for the pressure, 90 / 360 * 65536 =
    // 16384 for the wind, 270 / 360 of 2^32 = 0xC0000000 for the heading. Wind speeds of 12.5 and
    // 7.5 become 12 and 8, since halves go to the even neighbour.
    const Case cases[] = {
        {"north pole, date line, west",
         {"", 90, -180, 270, 1013.25, 90, 12.5},
         10001750,
         0x80000000,
         0xC0000000,
         16212,
         16384,
         12},
        {"south, east, north",
         {"", -45, 90, 0, 1000, 0, 7.5},
         static_cast<std::uint32_t>(-5000875),
         0x40000000,
         0,
         16000,
         0,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffsetSpace space;
        publish_flight(c.state, space);
        EXPECT_EQ(space.get_u32(offset_latitude), c.latitude);
        EXPECT_EQ(space.get_u32(offset_longitude), c.longitude);
        EXPECT_EQ(space.get_u32(offset_heading), c.heading);
        EXPECT_EQ(space.get_u16(offset_qnh), c.qnh);
        EXPECT_EQ(space.get_u16(offset_wind_direction), c.wind_from);
        EXPECT_EQ(space.get_u16(offset_wind_speed), c.wind_speed);
    }
}

TEST(StandInHeld, PositionAndWindAreReadFromTheirText) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The limits themselves are accepted. The whole text must be used up, so a fourth number or a
    // trailing space is refused, and so is nan, which is within no range.
    const Case positions[] = {
        {"47.5,-122.25,90", true},
        {"-90,-180,0", true},
        {"90,180,360", true},
        {"91,0,0", false},
        {"0,181,0", false},
        {"0,0,-1", false},
        {"0,0,360.5", false},
        {"1,2", false},
        {"1,2,3,4", false},
        {"1;2;3", false},
        {"1,2,3 ", false},
        {"nan,0,0", false},
        {"", false},
    };
    // The upper speed limit of 65535 is the largest value that fits the 16-bit wind field.
    const Case winds[] = {
        {"270/12.5", true}, {"0/0", true},       {"360/65535", true}, {"361/5", false},
        {"90/-1", false},   {"90/65536", false}, {"90,5", false},     {"90/", false},
    };
    // All fields differ from the parsed texts' latitudes and directions where it matters:
    // "0,181,0" has a valid latitude before its bad longitude, and the old latitude of 1 must
    // survive.
    const HeldState before{1, 2, 3, 4, 5, 6};
    for (const Case& c : positions) {
        SCOPED_TRACE(c.text);
        HeldState held = before;
        EXPECT_EQ(parse_held_position(c.text, held), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(held.latitude_deg, before.latitude_deg);
        }
    }
    for (const Case& c : winds) {
        SCOPED_TRACE(c.text);
        HeldState held = before;
        EXPECT_EQ(parse_held_wind(c.text, held), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(held.wind_from_deg, before.wind_from_deg);
        }
    }

    // Starts from the defaults. Neither parser touches the pressure, so it keeps 1013.25. The
    // chosen numbers are exact in binary and can be compared for equality.
    HeldState held;
    ASSERT_TRUE(parse_held_position("47.5,-122.25,90", held));
    ASSERT_TRUE(parse_held_wind("270/12.5", held));
    EXPECT_EQ(held.latitude_deg, 47.5);
    EXPECT_EQ(held.longitude_deg, -122.25);
    EXPECT_EQ(held.heading_deg, 90);
    EXPECT_EQ(held.qnh_mb, 1013.25);
    EXPECT_EQ(held.wind_from_deg, 270);
    EXPECT_EQ(held.wind_speed_kt, 12.5);
}

// The raw values the program's live refresh decodes: latitude 10001750 to 90 degrees, a full
// turn 2^32 for longitude and heading (signed), sixteenths of a millibar, 65536 to a wind turn.
TEST(StandInHeld, IsServedInTheSimulatorsUnits) {
    struct Case {
        const char* name;
        HeldState held;
        std::int32_t latitude;
        std::int32_t longitude;
        std::int32_t heading;
        std::uint16_t qnh;
        std::uint16_t wind_from;
        std::uint16_t wind_speed;
    };
    // In the last case the values wrap. Longitude 180 is 2^31, which as a signed number is the
    // same as -180. Heading 360 is 2^32 and wind direction 360 is 65536, and both become 0 in
    // their fields.
    const Case cases[] = {
        {"north pole, date line, heading west",
         {90, -180, 270, 1013.25, 90, 12},
         10001750,
         std::numeric_limits<std::int32_t>::min(),
         -0x40000000,
         16212,
         16384,
         12},
        {"south, east, north, calm",
         {-45, 90, 0, 1000, 0, 0},
         -5000875,
         0x40000000,
         0,
         16000,
         0,
         0},
        {"the far ends of a turn",
         {0, 180, 360, 1013.25, 360, 5},
         0,
         std::numeric_limits<std::int32_t>::min(),
         0,
         16212,
         0,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffsetSpace space;
        // A held state is turned into a flight state first, so it is published by the same code as
        // the scripted flight.
        publish_flight(held_flight_state(c.held), space);
        // The casts read the same 32 bits as signed, which turns a heading of 270 degrees from
        // 0xC0000000 into -0x40000000.
        EXPECT_EQ(static_cast<std::int32_t>(space.get_u32(offset_latitude)), c.latitude);
        EXPECT_EQ(static_cast<std::int32_t>(space.get_u32(offset_longitude)), c.longitude);
        EXPECT_EQ(static_cast<std::int32_t>(space.get_u32(offset_heading)), c.heading);
        EXPECT_EQ(space.get_u16(offset_qnh), c.qnh);
        EXPECT_EQ(space.get_u16(offset_wind_direction), c.wind_from);
        EXPECT_EQ(space.get_u16(offset_wind_speed), c.wind_speed);
    }
}

} // namespace
} // namespace velquist::fsuipc_sim
