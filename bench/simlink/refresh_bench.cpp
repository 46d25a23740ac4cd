// SPDX-License-Identifier: GPL-3.0-or-later
// What one live refresh costs over the POSIX transport: the six values, each its own read and
// exchange, against tools/fsuipc-sim running as a separate process.
#include "platform/sim_transport_posix.h"
#include "simlink/fsuipc_client.h"
#include "stand_in_process.h"
#include "support/temp_folder.h"

#include <array>
#include <benchmark/benchmark.h>
#include <tuple>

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

    std::int32_t latitude = 0;
    std::int32_t longitude = 0;
    std::int32_t heading = 0;
    std::uint16_t qnh = 0;
    std::uint16_t wind_direction = 0;
    std::uint16_t wind_speed = 0;
    const std::array<std::tuple<std::uint32_t, std::uint32_t, void*>, 6> reads{{
        {0x0564, 4, &latitude},
        {0x056C, 4, &longitude},
        {0x0580, 4, &heading},
        {0x0EC6, 2, &qnh},
        {0x04DA, 2, &wind_direction},
        {0x04D8, 2, &wind_speed},
    }};
    for (auto _ : state) {
        for (const auto& [offset, size, destination] : reads) {
            if (!client.fsuipc_read(offset, size, destination, result) ||
                !client.fsuipc_process(result)) {
                state.SkipWithError("an exchange failed");
                return;
            }
        }
        benchmark::DoNotOptimize(latitude);
        benchmark::DoNotOptimize(wind_speed);
    }
    state.counters["exchanges"] = benchmark::Counter(static_cast<double>(state.iterations()) * 6,
                                                     benchmark::Counter::kIsRate);
    client.fsuipc_close();
}
BENCHMARK(BM_SixValueRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
