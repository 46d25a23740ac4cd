// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simlink/link_event.h"

#include <chrono>
#include <optional>

namespace velquist::simlink {

class FsuipcClient;

// How often a link that is down is tried again.
inline constexpr std::chrono::milliseconds link_retry_interval{5000};

// What the link thread does with the client, one step at a time and without a thread or a clock
// of its own: each step is given the time it runs at, and says when the next try is due, so a
// test walks it through hours of retries at once.
//
// A chart's session starts with one try to open the link. While the link is down (never opened,
// failed or lost) it is tried again every retry interval, quietly: only the first failure of a
// session and each loss of an open link are events, so the window warns once per loss.
class LinkMachine {
public:
    using Clock = std::chrono::steady_clock;

    explicit LinkMachine(FsuipcClient& client,
                         std::chrono::milliseconds retry_interval = link_retry_interval)
        : m_client(client)
        , m_retry_interval(retry_interval) {}

    // A chart opened: the first try.
    LinkEvent start(Clock::time_point now);
    // The six values, while the link is up; nothing otherwise.
    std::optional<LinkEvent> read_values(Clock::time_point now);
    // A try now instead of at the next retry, while the link is down.
    std::optional<LinkEvent> reconnect_now(Clock::time_point now);
    // The try that next_retry() announced, once it is due.
    std::optional<LinkEvent> retry(Clock::time_point now);
    // The chart closed: the link closes and is not tried again until the next start.
    void stop();
    // The host lacks the transport's calls: closed and never tried again in this session.
    LinkEvent give_up();

    bool up() const { return m_up; }
    std::optional<Clock::time_point> next_retry() const { return m_next_retry; }

private:
    bool open(Clock::time_point now);

    FsuipcClient& m_client;
    std::chrono::milliseconds m_retry_interval;
    bool m_up = false;
    std::optional<Clock::time_point> m_next_retry;
};

} // namespace velquist::simlink
