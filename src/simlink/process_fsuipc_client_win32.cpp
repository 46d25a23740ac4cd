// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim_transport_win32.h"
#include "simlink/fsuipc_client.h"

namespace velquist::simlink {

FsuipcClient& fsuipc_client() {
    // The transport is made first, so it is destroyed after the client has closed through it.
    static platform::Win32SimTransport transport;
    static FsuipcClient client(transport);
    return client;
}

} // namespace velquist::simlink
