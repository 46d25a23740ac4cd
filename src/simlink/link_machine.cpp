// SPDX-License-Identifier: GPL-3.0-or-later
#include "simlink/link_machine.h"

#include "simlink/fsuipc_client.h"

namespace velquist::simlink {

// Opens, reads, retries and closes the link at times the caller supplies. Two members hold the
// state: m_up, and m_next_retry, which is set only while a retry is owed; both are clear before
// start and after stop. start and retry go through open, which schedules another try when it
// fails, and a failed read closes the link and schedules one too.
bool LinkMachine::open(Clock::time_point now) {
    m_client.fsuipc_reset();
    FsuipcResult result = FsuipcResult::ok;
    m_up = m_client.fsuipc_open(FsuipcSimulator::Fs2002, result);
    if (m_up) {
        m_next_retry.reset();
    } else {
        m_client.fsuipc_close();
        // Counted from the end of the try: a try that hung for its whole time-out is not
        // followed by another at once.
        m_next_retry = now + m_retry_interval;
    }
    return m_up;
}

LinkEvent LinkMachine::start(Clock::time_point now) {
    // open resets the client's state without releasing anything, so a link still held from before
    // must be closed first.
    m_client.fsuipc_close();
    return {open(now) ? LinkEventKind::connected : LinkEventKind::not_connected, {}};
}

std::optional<LinkEvent> LinkMachine::read_values(Clock::time_point now) {
    if (!m_up) {
        return std::nullopt;
    }
    LinkEvent event{LinkEventKind::values, read_live_exchange(m_client)};
    if (event.values.failed()) {
        event.kind = LinkEventKind::lost;
        m_client.fsuipc_close();
        m_up = false;
        m_next_retry = now + m_retry_interval;
    }
    return event;
}

std::optional<LinkEvent> LinkMachine::reconnect_now(Clock::time_point now) {
    if (m_up || !m_next_retry) {
        return std::nullopt;
    }
    // Makes the retry due at once so that it passes the time test; if it fails, open moves the
    // next one a full interval on.
    m_next_retry = now;
    return retry(now);
}

std::optional<LinkEvent> LinkMachine::retry(Clock::time_point now) {
    if (m_up || !m_next_retry || now < *m_next_retry) {
        return std::nullopt;
    }
    if (!open(now)) {
        return std::nullopt;
    }
    return LinkEvent{LinkEventKind::connected, {}};
}

void LinkMachine::stop() {
    m_client.fsuipc_close();
    m_up = false;
    m_next_retry.reset();
}

LinkEvent LinkMachine::give_up() {
    stop();
    return {LinkEventKind::unavailable, {}};
}

} // namespace velquist::simlink
