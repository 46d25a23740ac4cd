// SPDX-License-Identifier: GPL-3.0-or-later
#include "simlink/stoppable_transport.h"

namespace velquist::simlink {

void StoppableTransport::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_stopping.notify_all();
}

bool StoppableTransport::stopped() {
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

platform::SimSendOutcome StoppableTransport::send_message(platform::SimWindow window,
                                                          platform::SimMessage message,
                                                          std::uintptr_t wparam,
                                                          std::intptr_t lparam,
                                                          std::chrono::milliseconds timeout) {
    if (stopped()) {
        return {platform::SimSendStatus::failed, 0};
    }
    return ForwardingSimTransport::send_message(window, message, wparam, lparam, timeout);
}

// The inner transport's wait is left out: its time is what the client asked for, and a stop
// must be able to cut it short.
void StoppableTransport::wait(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    m_stopping.wait_for(lock, duration, [this] { return m_stopped; });
}

} // namespace velquist::simlink
