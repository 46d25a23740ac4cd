// SPDX-License-Identifier: GPL-3.0-or-later
// What one live refresh costs over the Win32 transport: the six values, each its own read and
// exchange, against tools/fsuipc-sim's Windows build running as a separate process. Google
// Benchmark is not among the packages for Windows, so this times the refresh itself: it runs
// refreshes for about a second, several rounds, and prints the mean of each round and the best.
#include "platform/sim_transport_win32.h"
#include "simlink/fsuipc_client.h"
#include "support/six_values.h"
#include "support/temp_folder.h"
#include "win32_stand_in.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <tuple>

namespace {

using namespace velquist;
using Clock = std::chrono::steady_clock;

constexpr int rounds = 5;
constexpr auto round_length = std::chrono::seconds(1);

bool refresh(simlink::FsuipcClient& client, testing::SixValues& values) {
    simlink::FsuipcResult result = simlink::FsuipcResult::ok;
    return testing::read_six_values(client, values, result);
}

} // namespace

int main() {
    const testing::TempFolder folder;
    testing::Win32StandIn stand_in(folder.path(), {});
    if (!stand_in.ready()) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", stand_in.output().c_str());
        return 1;
    }
    platform::Win32SimTransport transport;
    simlink::FsuipcClient client(transport);
    simlink::FsuipcResult result = simlink::FsuipcResult::ok;
    if (!client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result)) {
        std::fprintf(stderr, "the link did not open: code %u\n", static_cast<unsigned>(result));
        return 1;
    }
    testing::SixValues values;
    double best_us = 0;
    for (int round = 0; round < rounds; ++round) {
        long long refreshes = 0;
        const Clock::time_point start = Clock::now();
        Clock::time_point now = start;
        while (now - start < round_length) {
            if (!refresh(client, values)) {
                std::fprintf(stderr, "an exchange failed\n");
                return 1;
            }
            ++refreshes;
            now = Clock::now();
        }
        const double mean_us =
            std::chrono::duration<double, std::micro>(now - start).count() / refreshes;
        best_us = round == 0 ? mean_us : std::min(best_us, mean_us);
        std::printf("round %d: %lld six-value refreshes, %.1f us each (%.1f us per exchange)\n",
                    round + 1, refreshes, mean_us, mean_us / 6);
    }
    std::printf("best: %.1f us per six-value refresh\n", best_us);
    client.fsuipc_close();
    return stand_in.stop() == 0u ? 0 : 1;
}
