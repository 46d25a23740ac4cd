// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simlink/fsuipc_client.h"
#include "support/six_values.h"

#include <benchmark/benchmark.h>

namespace velquist::bench {

// One six-value refresh per iteration over an open client, with the exchanges counted as a rate.
inline void time_refreshes(benchmark::State& state, simlink::FsuipcClient& client) {
    simlink::FsuipcResult result = simlink::FsuipcResult::ok;
    testing::SixValues values;
    for (auto _ : state) {
        if (!testing::read_six_values(client, values, result)) {
            state.SkipWithError("an exchange failed");
            return;
        }
        benchmark::DoNotOptimize(values);
    }
    state.counters["exchanges"] = benchmark::Counter(static_cast<double>(state.iterations()) * 6,
                                                     benchmark::Counter::kIsRate);
}

} // namespace velquist::bench
