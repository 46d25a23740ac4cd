// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simlink/live_exchange.h"

namespace velquist::simlink {

// What the simulator link tells the window.
enum class LinkEventKind {
    // The link is up: opened at the chart's start or again after it was down.
    connected,
    // The chart's first try found no simulator; the link goes on trying quietly.
    not_connected,
    // The six values of a refresh were read.
    values,
    // An exchange of a refresh failed: the link is closed and goes on trying quietly. `values`
    // holds what was read before the failure.
    lost,
    // The host system lacks the calls the link is made of: it stays down for good.
    unavailable,
};

struct LinkEvent {
    LinkEventKind kind = LinkEventKind::not_connected;
    RawLiveValues values;
};

} // namespace velquist::simlink
