// SPDX-License-Identifier: GPL-3.0-or-later
// What one live refresh costs over the POSIX transport: the six values, each its own read and
// exchange, against tools/fsuipc-sim running as a separate process.
#include "platform/sim_transport_posix.h"
#include "refresh_loop.h"
#include "simlink/fsuipc_client.h"
#include "support/stand_in_process.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

namespace {

using velquist::simlink::FsuipcClient;
using velquist::simlink::FsuipcResult;

void BM_SixValueRefresh(benchmark::State& state) {
    const velquist::testing::TempFolder folder;
    const std::string directory = (folder.path() / "run").string();
    velquist::testing::StandInProcess stand_in(directory, {});
    if (!stand_in.ready()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    velquist::platform::PosixSimTransport transport(directory);
    FsuipcClient client(transport);
    FsuipcResult result = FsuipcResult::ok;
    if (!client.fsuipc_open(velquist::simlink::FsuipcSimulator::Fs2002, result)) {
        state.SkipWithError("the link did not open");
        return;
    }
    velquist::bench::time_refreshes(state, client);
    client.fsuipc_close();
}
// Timed by the clock on the wall: most of an exchange is spent waiting for the other process.
BENCHMARK(BM_SixValueRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
