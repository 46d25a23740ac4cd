// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/forwarding_sim_transport.h"

#include <chrono>
#include <vector>

namespace velquist::testing {

// Hands every call to another transport but shortens the client's time-outs and waits, so the
// paths that retry and time out end in a fraction of a second over a real transport. It records
// what the client asked for.
class QuickTransport final : public platform::ForwardingSimTransport {
public:
    // `send_timeout` replaces every time-out the client asks for; a loaded machine may need more
    // than the default to answer a send that is meant to succeed.
    explicit QuickTransport(platform::SimTransport& inner,
                            std::chrono::milliseconds send_timeout = std::chrono::milliseconds(100))
        : ForwardingSimTransport(inner)
        , m_send_timeout(send_timeout) {}

    std::vector<std::chrono::milliseconds> asked_timeouts;
    std::vector<std::chrono::milliseconds> asked_waits;

    platform::SimSendOutcome send_message(platform::SimWindow window, platform::SimMessage message,
                                          std::uintptr_t wparam, std::intptr_t lparam,
                                          std::chrono::milliseconds timeout) override;
    void wait(std::chrono::milliseconds duration) override;

private:
    std::chrono::milliseconds m_send_timeout;
};

} // namespace velquist::testing
