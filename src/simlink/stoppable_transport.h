// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/forwarding_sim_transport.h"

#include <condition_variable>
#include <mutex>

namespace velquist::simlink {

// Hands every call to another transport until stop(): from then on a send fails at once and a
// wait returns at once, so a client in the middle of its tries against a hung simulator gives
// up after the try in progress rather than after all of them.
class StoppableTransport final : public platform::ForwardingSimTransport {
public:
    using ForwardingSimTransport::ForwardingSimTransport;

    // May be called from any thread.
    void stop();

    platform::SimSendOutcome send_message(platform::SimWindow window, platform::SimMessage message,
                                          std::uintptr_t wparam, std::intptr_t lparam,
                                          std::chrono::milliseconds timeout) override;
    void wait(std::chrono::milliseconds duration) override;

private:
    bool stopped();

    std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
};

} // namespace velquist::simlink
