// SPDX-License-Identifier: GPL-3.0-or-later
#include "simlink/fsuipc_client.h"
#include "simlink/link_machine.h"
#include "support/fake_sim_transport.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace velquist::simlink {
namespace {

using namespace std::chrono_literals;
using testing::FakeSimTransport;
using Clock = LinkMachine::Clock;

// Drives a LinkMachine by hand with invented time points, over an FsuipcClient whose transport is
// an in-memory fake, so the tests wait for no real time. Each test calls start first, then passes
// later times to retry, read_values or reconnect_now. It compares the returned event and the next
// due time, and in places also what the client and the fake still hold open. An empty optional
// stands for "nothing to report", which is how quiet retries are told from events.
class LinkMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.offsets.put_i32(0x0564, 5000875);
        fake.offsets.put_u16(0x04D8, 12);
    }
    void simulator_runs(bool runs) {
        fake.window_classes =
            runs ? std::vector<std::string>{"FS98MAIN"} : std::vector<std::string>{};
    }
    // Keeps an absent event absent, so one EXPECT_EQ covers both "no event" and "wrong event"
    // without dereferencing an empty optional.
    static std::optional<LinkEventKind> kind(const std::optional<LinkEvent>& event) {
        return event ? std::optional(event->kind) : std::nullopt;
    }

    // The order of these three matters: each is built from the one above it, and destruction runs
    // the other way.
    FakeSimTransport fake;
    FsuipcClient client{fake};
    LinkMachine machine{client};
    const Clock::time_point t0{};
};

// A pilot who prepares the flight first: the chart says once that there is no simulator, then
// tries every five seconds without a word until it comes.
TEST_F(LinkMachineTest, AChartStartedBeforeTheSimulatorConnectsQuietlyWhenItComes) {
    simulator_runs(false);
    EXPECT_EQ(machine.start(t0).kind, LinkEventKind::not_connected);
    EXPECT_FALSE(machine.up());
    EXPECT_EQ(machine.next_retry(), t0 + 5s);
    EXPECT_FALSE(client.is_open());

    EXPECT_EQ(kind(machine.retry(t0 + 4999ms)), std::nullopt) << "not due yet";
    // Both lookups belong to the try made by start; a retry that ran early would raise the count.
    EXPECT_EQ(fake.found_classes.size(), 2u) << "no try before it is due";
    // Sixty rounds of 5 s, from t0 + 5 s to t0 + 300 s. Each lands exactly on the due time, so
    // "due" includes the instant itself.
    for (int minute = 1; minute <= 60; ++minute) {
        const Clock::time_point at = t0 + minute * 5s;
        EXPECT_EQ(kind(machine.retry(at)), std::nullopt);
        ASSERT_EQ(machine.next_retry(), at + 5s);
    }
    EXPECT_EQ(kind(machine.read_values(t0 + 300s)), std::nullopt) << "nothing to read";

    simulator_runs(true);
    EXPECT_EQ(kind(machine.retry(t0 + 305s)), LinkEventKind::connected);
    EXPECT_TRUE(machine.up());
    EXPECT_EQ(machine.next_retry(), std::nullopt);
    const std::optional<LinkEvent> read = machine.read_values(t0 + 306s);
    ASSERT_EQ(kind(read), LinkEventKind::values);
    EXPECT_EQ(read->values.latitude, 5000875);
    EXPECT_EQ(read->values.wind_speed, 12);
}

// Each loss is one event, with what was read before it; the tries after it are quiet.
TEST_F(LinkMachineTest, EachLossIsOneEventAndTheLinkComesBackByItself) {
    ASSERT_EQ(machine.start(t0).kind, LinkEventKind::connected);
    for (int loss = 0; loss < 2; ++loss) {
        SCOPED_TRACE(loss);
        const Clock::time_point lost_at = t0 + loss * 60s + 10s;
        int exchange = 0;
        fake.answer = 1;
        fake.before_serve = [&](std::span<std::uint8_t>) {
            // The counter is compared before it grows, so the fourth exchange fails after three
            // were served: latitude is present, altimeter is not.
            if (exchange++ == 3) {
                fake.answer = 0; // the altimeter's exchange fails
            }
        };
        const std::optional<LinkEvent> lost = machine.read_values(lost_at);
        // The callback holds a reference to the loop's own counter, so it must be gone before this
        // round ends.
        fake.before_serve = {};
        ASSERT_EQ(kind(lost), LinkEventKind::lost);
        EXPECT_EQ(lost->values.failed_at, LiveValue::altimeter);
        EXPECT_EQ(lost->values.latitude, 5000875);
        EXPECT_FALSE(lost->values.altimeter.has_value());
        EXPECT_FALSE(machine.up());
        EXPECT_FALSE(client.is_open());
        EXPECT_EQ(fake.live_atoms(), 0);
        EXPECT_EQ(machine.next_retry(), lost_at + 5s);

        simulator_runs(false);
        EXPECT_EQ(kind(machine.retry(lost_at + 5s)), std::nullopt);
        simulator_runs(true);
        // The failed exchange left the answer at 0, and a reconnect needs a served exchange.
        fake.answer = 1;
        EXPECT_EQ(kind(machine.retry(lost_at + 10s)), LinkEventKind::connected);
    }
}

TEST_F(LinkMachineTest, ReconnectNowTriesAtOnceOnlyWhileDown) {
    simulator_runs(false);
    machine.start(t0);
    EXPECT_EQ(kind(machine.reconnect_now(t0 + 1s)), std::nullopt);
    EXPECT_EQ(machine.next_retry(), t0 + 6s) << "the failed try counts as the last";
    simulator_runs(true);
    EXPECT_EQ(kind(machine.reconnect_now(t0 + 2s)), LinkEventKind::connected);
    const std::size_t sends = fake.sends.size();
    EXPECT_EQ(kind(machine.reconnect_now(t0 + 3s)), std::nullopt);
    EXPECT_EQ(fake.sends.size(), sends) << "an open link is left as it is";
}

TEST_F(LinkMachineTest, AStoppedLinkIsClosedAndNotTriedAgainUntilTheNextStart) {
    ASSERT_EQ(machine.start(t0).kind, LinkEventKind::connected);
    machine.stop();
    EXPECT_FALSE(client.is_open());
    EXPECT_EQ(fake.live_blocks(), 0);
    EXPECT_EQ(machine.next_retry(), std::nullopt);
    // Being stopped is not the same as being down: the fake would still accept a connection, yet
    // no try is made.
    EXPECT_EQ(kind(machine.reconnect_now(t0 + 1s)), std::nullopt);
    EXPECT_EQ(kind(machine.read_values(t0 + 1s)), std::nullopt);
    EXPECT_EQ(machine.start(t0 + 2s).kind, LinkEventKind::connected);
}

TEST_F(LinkMachineTest, GivingUpClosesForGood) {
    ASSERT_EQ(machine.start(t0).kind, LinkEventKind::connected);
    EXPECT_EQ(machine.give_up().kind, LinkEventKind::unavailable);
    EXPECT_FALSE(client.is_open());
    EXPECT_EQ(machine.next_retry(), std::nullopt);
    // An hour is far beyond the five-second interval and the fake still runs, so a retry left
    // pending would connect here.
    EXPECT_EQ(kind(machine.retry(t0 + 1h)), std::nullopt);
}

} // namespace
} // namespace velquist::simlink
