// SPDX-License-Identifier: GPL-3.0-or-later
#include "simlink/sim_link.h"

#include <algorithm>
#include <utility>

namespace velquist::simlink {

// Serves the link's sessions on one thread: it takes requests from a queue, steps the machine and
// hands the resulting event to the current session's listener. A session only queues a request
// under m_mutex and wakes the thread. m_session holds the id being served, so requests and events
// of an earlier session are recognised and dropped. Where both locks are needed, m_delivery is
// taken before m_mutex.
SimLink::Session::Session(Session&& other) noexcept
    : m_link(std::exchange(other.m_link, nullptr))
    , m_id(other.m_id) {}

SimLink::Session& SimLink::Session::operator=(Session&& other) noexcept {
    if (this != &other) {
        // In `s = link.start(...)` the new session is already current here; ending the older id
        // then changes nothing in the link.
        end();
        m_link = std::exchange(other.m_link, nullptr);
        m_id = other.m_id;
    }
    return *this;
}

SimLink::Session::~Session() {
    end();
}

void SimLink::Session::end() {
    if (m_link != nullptr) {
        m_link->end(m_id);
        m_link = nullptr;
    }
}

void SimLink::Session::read_values() {
    if (m_link != nullptr) {
        m_link->post(Request::read_values, m_id);
    }
}

void SimLink::Session::reconnect_now() {
    if (m_link != nullptr) {
        m_link->post(Request::reconnect_now, m_id);
    }
}

// m_thread is declared last, so run() starts only once the queue, the locks and the machine exist.
SimLink::SimLink(platform::SimTransport& transport, std::chrono::milliseconds retry_interval)
    : m_transport(transport)
    , m_client(m_transport)
    , m_machine(m_client, retry_interval)
    , m_thread([this] { run(); }) {}

SimLink::~SimLink() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Cuts short a wait in the client, so the join need not sit out its remaining tries.
    // m_stopping is already set, so run() takes no further request.
    m_transport.stop();
    m_thread.join();
}

SimLink::Session SimLink::start(Listener listener) {
    std::uint64_t id = 0;
    {
        const std::lock_guard delivery(m_delivery);
        const std::lock_guard lock(m_mutex);
        // The old session's stop goes in ahead of the new start, so the machine is stopped before
        // it starts again.
        if (m_session != 0) {
            m_queue.push_back({Request::stop, m_session});
        }
        id = ++m_last_session;
        m_session = id;
        m_listener = std::move(listener);
        m_queue.push_back({Request::start, id});
    }
    m_wake.notify_all();
    return Session(*this, id);
}

// A request already waiting is not queued twice: a refresh that finds its read still queued
// skips it, and repeated reconnect clicks make one try.
void SimLink::post(Request request, std::uint64_t session) {
    {
        const std::lock_guard lock(m_mutex);
        if (session != m_session ||
            std::any_of(m_queue.begin(), m_queue.end(), [&](const Queued& queued) {
                return queued.request == request && queued.session == session;
            })) {
            return;
        }
        m_queue.push_back({request, session});
    }
    m_wake.notify_all();
}

void SimLink::end(std::uint64_t session) {
    {
        // Waits for a listener still running. A listener must therefore not start or end a session
        // itself, as its thread already holds this mutex.
        const std::lock_guard delivery(m_delivery);
        const std::lock_guard lock(m_mutex);
        if (session != m_session) {
            return;
        }
        m_session = 0;
        m_listener = {};
        m_queue.push_back({Request::stop, session});
    }
    m_wake.notify_all();
}

void SimLink::run() {
    while (true) {
        std::unique_lock lock(m_mutex);
        // Only this thread changes the machine, so its retry time can be read under the lock.
        const auto due = [this] {
            return m_stopping || !m_queue.empty() ||
                   (m_machine.next_retry() && LinkMachine::Clock::now() >= *m_machine.next_retry());
        };
        if (const auto retry_at = m_machine.next_retry()) {
            m_wake.wait_until(lock, *retry_at, due);
        } else {
            m_wake.wait(lock, due);
        }
        if (m_stopping) {
            return;
        }
        // An empty queue here means the retry time has come. Queued requests go first, and a due
        // retry waits until none is left.
        Queued next{Request::retry, m_session};
        if (!m_queue.empty()) {
            next = m_queue.front();
            m_queue.pop_front();
        }
        // What an ended session asked is dropped, but for its stop; a session ends with a stop
        // queued, so a retry without a session is never due.
        if (next.session != m_session && next.request != Request::stop) {
            continue;
        }
        lock.unlock();
        if (const std::optional<LinkEvent> event = carry_out(next.request)) {
            deliver(*event, next.session);
        }
    }
}

std::optional<LinkEvent> SimLink::carry_out(Request request) {
    const LinkMachine::Clock::time_point now = LinkMachine::Clock::now();
    try {
        switch (request) {
        case Request::start:
            return m_machine.start(now);
        case Request::read_values:
            return m_machine.read_values(now);
        case Request::reconnect_now:
            return m_machine.reconnect_now(now);
        case Request::retry:
            return m_machine.retry(now);
        case Request::stop:
            m_machine.stop();
            return std::nullopt;
        }
    } catch (const platform::SimTransportUnavailable&) {
        // An exception leaving the thread's function would end the process, so it becomes an event
        // here.
        return m_machine.give_up();
    }
    return std::nullopt;
}

void SimLink::deliver(const LinkEvent& event, std::uint64_t session) {
    const std::lock_guard delivery(m_delivery);
    Listener listener;
    {
        const std::lock_guard lock(m_mutex);
        if (session != m_session) {
            return;
        }
        // Copied so that the listener runs without m_mutex and may post requests.
        listener = m_listener;
    }
    listener(event);
}

} // namespace velquist::simlink
