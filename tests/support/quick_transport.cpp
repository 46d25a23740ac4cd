// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/quick_transport.h"

namespace velquist::testing {

using namespace std::chrono_literals;

platform::SimSendOutcome QuickTransport::send_message(platform::SimWindow window,
                                                      platform::SimMessage message,
                                                      std::uintptr_t wparam, std::intptr_t lparam,
                                                      std::chrono::milliseconds timeout) {
    // Keeps the client's own figure before it is replaced: a request for 2000 ms is recorded as
    // 2000 but sent on with 100 by default.
    asked_timeouts.push_back(timeout);
    return ForwardingSimTransport::send_message(window, message, wparam, lparam, m_send_timeout);
}

void QuickTransport::wait(std::chrono::milliseconds duration) {
    asked_waits.push_back(duration);
    // Each wait becomes one millisecond, whatever its length, so elapsed time says nothing about
    // the waits asked for.
    ForwardingSimTransport::wait(1ms);
}

} // namespace velquist::testing
