// SPDX-License-Identifier: GPL-3.0-or-later
// The link's thread with a fake simulator behind it: what each session hears, and that neither an
// ended session nor a hung simulator holds anyone up.
#include "simlink/sim_link.h"
#include "support/fake_sim_transport.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace velquist::simlink {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The fake simulator, switched from the test's thread while the link's thread uses it.
class SwitchedTransport final : public platform::ForwardingSimTransport {
public:
    SwitchedTransport()
        : ForwardingSimTransport(m_fake) {}

    std::atomic<bool> simulator_runs{true};
    // A hung simulator: each send takes this long, or its time-out if shorter, and times out.
    std::atomic<int> hang_ms{0};
    std::atomic<bool> unavailable{false};
    std::atomic<int> sends{0};

    platform::SimWindow find_window(std::string_view class_name) override {
        if (unavailable) {
            throw platform::SimTransportUnavailable("no window system");
        }
        return simulator_runs ? ForwardingSimTransport::find_window(class_name) : 0;
    }
    platform::SimSendOutcome send_message(platform::SimWindow window, platform::SimMessage message,
                                          std::uintptr_t wparam, std::intptr_t lparam,
                                          std::chrono::milliseconds timeout) override {
        ++sends;
        if (const int hang = hang_ms; hang > 0) {
            std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(hang)));
            return {platform::SimSendStatus::timed_out, 0};
        }
        return ForwardingSimTransport::send_message(window, message, wparam, lparam, timeout);
    }

private:
    // Made before the base class hands calls to it: only its address is taken there.
    testing::FakeSimTransport m_fake;
};

// What a listener heard, from the link's thread.
class Heard {
public:
    SimLink::Listener listener() {
        return [this](const LinkEvent& event) {
            const std::lock_guard lock(m_mutex);
            m_kinds.push_back(event.kind);
            m_on_link_thread = m_on_link_thread && std::this_thread::get_id() != m_test_thread;
            m_changed.notify_all();
        };
    }
    // The events so far, once there are at least `count` of them or the bound has passed.
    std::vector<LinkEventKind> after(std::size_t count, std::chrono::milliseconds bound = 5s) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, bound, [&] { return m_kinds.size() >= count; });
        return m_kinds;
    }
    bool on_link_thread() {
        const std::lock_guard lock(m_mutex);
        return m_on_link_thread;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<LinkEventKind> m_kinds;
    const std::thread::id m_test_thread = std::this_thread::get_id();
    bool m_on_link_thread = true;
};

using Kinds = std::vector<LinkEventKind>;

TEST(SimLink, ASessionHearsItsOpeningAndItsValuesFromTheLinksThread) {
    SwitchedTransport transport;
    SimLink link(transport);
    Heard heard;
    SimLink::Session session = link.start(heard.listener());
    ASSERT_EQ(heard.after(1), Kinds{LinkEventKind::connected});
    session.read_values();
    EXPECT_EQ(heard.after(2), (Kinds{LinkEventKind::connected, LinkEventKind::values}));
    EXPECT_TRUE(heard.on_link_thread());
}

TEST(SimLink, ASimulatorStartedLaterIsFoundByTheRetries) {
    SwitchedTransport transport;
    transport.simulator_runs = false;
    SimLink link(transport, 20ms);
    Heard heard;
    const SimLink::Session session = link.start(heard.listener());
    ASSERT_EQ(heard.after(1), Kinds{LinkEventKind::not_connected});
    std::this_thread::sleep_for(100ms); // a few quiet retries
    EXPECT_EQ(heard.after(1), Kinds{LinkEventKind::not_connected});
    transport.simulator_runs = true;
    EXPECT_EQ(heard.after(2), (Kinds{LinkEventKind::not_connected, LinkEventKind::connected}));
}

// The chart closes while its read hangs, and a new chart opens: the old read's loss reaches no
// one, and the new chart hears only its own opening.
TEST(SimLink, AnEndedSessionHearsNothingMoreAndTheNextHearsOnlyItsOwn) {
    SwitchedTransport transport;
    SimLink link(transport, 20ms);
    Heard first;
    std::optional<SimLink::Session> session = link.start(first.listener());
    ASSERT_EQ(first.after(1), Kinds{LinkEventKind::connected});
    transport.hang_ms = 10;
    session->read_values();
    while (transport.sends < 4) {
        std::this_thread::sleep_for(1ms);
    }
    session.reset();
    Heard second;
    const SimLink::Session next = link.start(second.listener());
    transport.hang_ms = 0;
    EXPECT_EQ(second.after(1), Kinds{LinkEventKind::connected});
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(first.after(1), Kinds{LinkEventKind::connected});
    EXPECT_EQ(second.after(1), Kinds{LinkEventKind::connected});
}

// A bound, not a speed: the client would go on for eleven tries of 200 ms each.
TEST(SimLink, ALinkEndsAfterTheTryInProgressWhenTheSimulatorHangs) {
    SwitchedTransport transport;
    auto link = std::make_unique<SimLink>(transport);
    Heard heard;
    std::optional<SimLink::Session> session = link->start(heard.listener());
    ASSERT_EQ(heard.after(1), Kinds{LinkEventKind::connected});
    transport.hang_ms = 200;
    session->read_values();
    while (transport.sends < 2) {
        std::this_thread::sleep_for(1ms);
    }
    session.reset();
    const Clock::time_point ending = Clock::now();
    link.reset();
    EXPECT_LT(Clock::now() - ending, 1s);
    EXPECT_LT(transport.sends, 5);
}

TEST(SimLink, AHostWithoutTheCallsIsReportedOnceAndNeverTriedAgain) {
    SwitchedTransport transport;
    transport.unavailable = true;
    SimLink link(transport, 10ms);
    Heard heard;
    SimLink::Session session = link.start(heard.listener());
    EXPECT_EQ(heard.after(1), Kinds{LinkEventKind::unavailable});
    session.reconnect_now();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(heard.after(1), Kinds{LinkEventKind::unavailable});
}

} // namespace
} // namespace velquist::simlink
