// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/live_refresh.h"
#include "simlink/fsuipc_client.h"
#include "support/chart_fixture.h"
#include "support/fake_sim_transport.h"

#include <gtest/gtest.h>
#include <span>
#include <vector>

namespace velquist::chart {
namespace {

using testing::FakeSimTransport;

// Runs the live refresh against a fake simulator link and checks the exchanges it sends and the
// values it takes. The fixture puts raw values in the fake's offset table and opens the client;
// refresh() then reads through the client and decodes into the shared aircraft. Tests hook the
// fake before or after it serves an exchange, to record the request or to spoil one chosen answer.
// The hooks see the raw block, whose fields this helper assembles from little-endian bytes: 64 05
// 00 00 gives 0x0564. All four bytes must lie inside the block.
std::uint32_t u32_at(std::span<const std::uint8_t> block, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | block[at + i];
    }
    return value;
}

// 16/34 heading 160; the served wind comes from 315 at 12 knots, so 34 is active.
class LiveRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A quarter turn of the globe is 10001750 raw units, so 5000875 * 90 / 10001750 is 45.
        fake.offsets.put_i32(0x0564, 5000875);    // 45 north
        // Read as signed, this is -2^30, and -2^30 * 360 / 2^32 is -90.
        fake.offsets.put_u32(0x056C, 0xC0000000); // 90 west
        fake.offsets.put_u32(0x0580, 0xC0000000); // heading -90
        // Sixteenths of a millibar: 16212 / 16 is 1013.25.
        fake.offsets.put_u16(0x0EC6, 16212);      // 1013.25 mb
        // A full circle is 65536 here: 57344 * 360 / 65536 is 315, which lies 25 degrees from
        // heading 340 and 155 from 160.
        fake.offsets.put_u16(0x04DA, 57344);      // from 315
        fake.offsets.put_u16(0x04D8, 12);
        simlink::FsuipcResult result = simlink::FsuipcResult::ok;
        ASSERT_TRUE(client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result));
        // Drops what opening the link recorded, so that the tests count only the exchanges of a
        // refresh.
        fake.sends.clear();
    }

    LiveReading refresh(std::uint8_t units = 0) {
        return take_live_values(simlink::read_live_exchange(client), aircraft, units, airport);
    }

    // Must come before the client, which is constructed from it.
    FakeSimTransport fake;
    simlink::FsuipcClient client{fake};
    airportdb::AirportRecord airport =
        testing::AirportBuilder()
            .runway(testing::runway("16", "34", 47, 8, 47.01, 8, 160, 340))
            .build();
    // None of these equals a value the fake serves, so a field that the refresh did not write is
    // still recognisable.
    AircraftState aircraft{1, 2, 3, 4};
};

TEST_F(LiveRefreshTest, SixValuesEachInItsOwnExchange) {
    struct Request {
        std::uint32_t type;
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t after;
    };
    std::vector<Request> requests;
    fake.before_serve = [&](std::span<std::uint8_t> block) {
        const std::uint32_t size = u32_at(block, 8);
        // The data starts at byte 16, so the next request's type would stand right behind it: at
        // byte 20 for a four-byte value, at 18 for a two-byte one. A zero there ends the list.
        requests.push_back({u32_at(block, 0), u32_at(block, 4), size, u32_at(block, 16 + size)});
    };
    const LiveReading reading = refresh();

    EXPECT_FALSE(reading.failed());
    ASSERT_EQ(requests.size(), 6u);
    const std::uint32_t offsets[] = {0x0564, 0x056C, 0x0580, 0x0EC6, 0x04DA, 0x04D8};
    const std::uint32_t sizes[] = {4, 4, 4, 2, 2, 2};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].type, 1u); // a read
        EXPECT_EQ(requests[i].offset, offsets[i]);
        EXPECT_EQ(requests[i].size, sizes[i]);
        EXPECT_EQ(requests[i].after, 0u); // and nothing behind it
    }
    EXPECT_EQ(aircraft, (AircraftState{45, -90, -90, 1013, true}));
    EXPECT_EQ(reading.altimeter_label, "Altimeter: 1013");
    EXPECT_EQ(reading.runway_label, "Active Runway: 34");
}

TEST_F(LiveRefreshTest, AltimeterFollowsTheUnitsAndCalmWindKeepsTheDesignator) {
    EXPECT_EQ(refresh(1).altimeter_label, "Altimeter: 29.92");
    EXPECT_EQ(aircraft.altimeter, 29.92);
    // Units that are neither keep the value shown before.
    EXPECT_EQ(refresh(9).altimeter_label, "Altimeter: 29.92");

    // At 5 knots the wind no longer picks the end: 34 would still face it, yet the label shows 16,
    // the runway's first designator.
    fake.offsets.put_u16(0x04D8, 5);
    EXPECT_EQ(refresh().runway_label, "Active Runway: 16");
    // Without a runway the label is still produced, only with nothing after the colon.
    airport = testing::AirportBuilder().build();
    EXPECT_EQ(refresh().runway_label, "Active Runway: ");
}

// A failed exchange ends the refresh there: what came before is kept, nothing after is read,
// and the link is left for the caller to close.
TEST_F(LiveRefreshTest, FailureAtEachValueKeepsWhatWasReadBefore) {
    enum class Fault { answer_not_one, damaged_answer };
    struct Case {
        LiveValue at;
        Fault fault;
    };
    const Case cases[] = {
        {LiveValue::latitude, Fault::answer_not_one},
        {LiveValue::longitude, Fault::answer_not_one},
        {LiveValue::heading, Fault::answer_not_one},
        {LiveValue::altimeter, Fault::answer_not_one},
        {LiveValue::wind_direction, Fault::answer_not_one},
        {LiveValue::wind_speed, Fault::answer_not_one},
        {LiveValue::heading, Fault::damaged_answer},
        {LiveValue::wind_speed, Fault::damaged_answer},
    };
    const AircraftState before{1, 2, 3, 4};
    for (const Case& c : cases) {
        // The enumerators have to be numbered from 0 in the order the values are read, since the
        // number doubles as the index of the exchange to spoil.
        const int position = static_cast<int>(c.at);
        SCOPED_TRACE(::testing::Message()
                     << "value " << position << " fault " << static_cast<int>(c.fault));
        aircraft = before;
        fake.sends.clear();
        // An earlier case may have left the answer at 0, which would fail this one at its first
        // value.
        fake.answer = 1;
        int exchange = 0;
        fake.before_serve = [&](std::span<std::uint8_t>) {
            // Counts every exchange, also in the cases that damage the block afterwards. For
            // heading, position 2, the third exchange is the one refused.
            if (exchange++ == position && c.fault == Fault::answer_not_one) {
                fake.answer = 0;
            }
        };
        fake.after_serve = [&](std::span<std::uint8_t> block) {
            // The count has already moved on when the answer is served, so the current exchange is
            // one less.
            if (exchange - 1 == position && c.fault == Fault::damaged_answer) {
                block[0] = 7; // no such request type
            }
        };

        const LiveReading reading = refresh();

        EXPECT_EQ(reading.failed_at, c.at);
        // The failed exchange was itself sent: a failure at heading leaves three sends, not two.
        EXPECT_EQ(fake.sends.size(), static_cast<std::size_t>(position + 1));
        const auto read = [&](LiveValue value) {
            return static_cast<int>(value) < position;
        };
        EXPECT_EQ(aircraft.latitude, read(LiveValue::latitude) ? 45 : before.latitude);
        EXPECT_EQ(aircraft.longitude, read(LiveValue::longitude) ? -90 : before.longitude);
        EXPECT_EQ(aircraft.heading, read(LiveValue::heading) ? -90 : before.heading);
        EXPECT_EQ(aircraft.altimeter, read(LiveValue::altimeter) ? 1013 : before.altimeter);
        EXPECT_EQ(reading.altimeter_label.has_value(), read(LiveValue::altimeter));
        // The runway label needs both wind values, and the speed is read last, so a failure at any
        // of the six leaves it out.
        EXPECT_FALSE(reading.runway_label.has_value());
        EXPECT_TRUE(client.is_open());
    }
}

TEST_F(LiveRefreshTest, ClosedLinkFailsAtTheFirstValueWithoutAnExchange) {
    client.fsuipc_close();
    const LiveReading reading = refresh();
    EXPECT_EQ(reading.failed_at, LiveValue::latitude);
    EXPECT_TRUE(fake.sends.empty());
    EXPECT_EQ(aircraft, (AircraftState{1, 2, 3, 4}));
    EXPECT_FALSE(reading.altimeter_label.has_value());
}

} // namespace
} // namespace velquist::chart
