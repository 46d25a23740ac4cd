// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim_transport_posix.h"
#include "platform/sim_transport_posix_access.h"
#include "simlink/sim_link.h"

namespace velquist::simlink {

SimLink& sim_link() {
    // The transport is made first, so it is destroyed after the link has closed through it.
    static platform::PosixSimTransport transport(platform::default_sim_directory());
    static SimLink link(transport);
    return link;
}

} // namespace velquist::simlink
