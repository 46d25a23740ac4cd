// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim_transport.h"
#include "simlink/fsuipc_client.h"
#include "simlink/link_event.h"
#include "simlink/link_machine.h"
#include "simlink/stoppable_transport.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace velquist::simlink {

// The simulator link: the one thread besides the windows', which owns the FSUIPC client and
// its transport, so that a hung simulator costs this thread its time-outs and never a window.
// A window starts a session, posts its requests and gets events back; it never waits for the
// simulator. Each step runs in LinkMachine, which decides when the link is tried again.
class SimLink {
public:
    // Called on the link thread, with nothing of the link locked but the delivery itself: it
    // hands the event over to its own thread and returns.
    using Listener = std::function<void(const LinkEvent&)>;

    // One chart's use of the link. Ending it (destroying it) closes the link; no event reaches
    // its listener afterwards, also from an exchange still running when it ended.
    class Session {
    public:
        Session(Session&& other) noexcept;
        Session& operator=(Session&& other) noexcept;
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        ~Session();

        // The six values; a `values` or `lost` event answers, unless the link is down by the
        // time the request is taken (then a `lost` is already on its way).
        void read_values();
        // Tries at once while the link is down.
        void reconnect_now();

    private:
        friend class SimLink;
        Session(SimLink& link, std::uint64_t id)
            : m_link(&link)
            , m_id(id) {}
        void end();

        SimLink* m_link;
        std::uint64_t m_id;
    };

    explicit SimLink(platform::SimTransport& transport,
                     std::chrono::milliseconds retry_interval = link_retry_interval);
    // Stops the thread after the try in progress, whatever is still queued.
    ~SimLink();
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    // A new session ends the one before, whose requests are dropped. Its first try to open the
    // link is queued at once.
    Session start(Listener listener);

private:
    // `retry` is never queued: it is what the thread does when the machine's next try is due.
    enum class Request { start, read_values, reconnect_now, retry, stop };
    struct Queued {
        Request request;
        std::uint64_t session;
    };

    void post(Request request, std::uint64_t session);
    void end(std::uint64_t session);
    void run();
    std::optional<LinkEvent> carry_out(Request request);
    void deliver(const LinkEvent& event, std::uint64_t session);

    // Declared in this order so that the client closes through the transport before it goes.
    StoppableTransport m_transport;
    FsuipcClient m_client;
    LinkMachine m_machine;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Queued> m_queue;
    std::uint64_t m_last_session = 0;
    // The session whose listener is set; 0 for none.
    std::uint64_t m_session = 0;
    Listener m_listener;
    bool m_stopping = false;
    // Held while a listener runs, so that a session's end waits for a delivery in progress.
    std::mutex m_delivery;

    std::thread m_thread;
};

// The link of the process, over the platform's own transport.
SimLink& sim_link();

} // namespace velquist::simlink
