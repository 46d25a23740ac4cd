// SPDX-License-Identifier: GPL-3.0-or-later
// What one live refresh costs through tools/wine-bridge: the six values, each its own read and
// exchange, from the native client over the POSIX transport to the bridge, and on through Win32
// calls to the Windows build of tools/fsuipc-sim under Wine. Run by
// `scripts/test-wine-bridge --bench`, which gives the prefix, an X display and the stand-in.
#include "platform/sim_transport_posix.h"
#include "refresh_loop.h"
#include "simlink/fsuipc_client.h"
#include "support/temp_folder.h"
#include "wine_chain.h"

#include <benchmark/benchmark.h>
#include <csignal>

namespace {

using namespace velquist;

void BM_SixValueRefreshThroughTheBridge(benchmark::State& state) {
    if (const std::string missing = testing::missing_wine_chain(); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    const testing::TempFolder folder;
    const std::string directory = (folder.path() / "run").string();
    const auto stand_in = testing::start_win32_stand_in({});
    const auto bridge = testing::start_bridge(directory);
    if (!stand_in->ready() || !bridge->ready() ||
        !testing::socket_becomes(directory + "/FS98MAIN", true)) {
        state.SkipWithError("the stand-in or the bridge did not start under Wine");
        return;
    }
    platform::PosixSimTransport transport(directory);
    simlink::FsuipcClient client(transport);
    simlink::FsuipcResult result = simlink::FsuipcResult::ok;
    if (!client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result)) {
        state.SkipWithError("the link did not open through the bridge");
        return;
    }
    bench::time_refreshes(state, client);
    client.fsuipc_close();
    bridge->stop(SIGTERM);
}
// Timed by the clock on the wall: most of an exchange is spent waiting for the other processes.
BENCHMARK(BM_SixValueRefreshThroughTheBridge)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
