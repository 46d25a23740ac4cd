// SPDX-License-Identifier: GPL-3.0-or-later
// What the chart's 1 ms key poll costs with no key pressed: one poll of all 256 codes through the
// X display's key state, and the processor time a second of polling on the timer takes. Needs an
// X display (DISPLAY), for example a private Xvfb.
#include "keyboard/key_poller.h"
#include "platform/key_state_x11.h"
#include "run_benchmarks.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace velquist;

double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The first run's keys: none of them is down while measuring.
const settings::SettingsRecord record =
    settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);

std::unique_ptr<platform::KeyState> display_keys(benchmark::State& state) {
    std::unique_ptr<platform::KeyState> keys = platform::open_x11_key_state();
    if (!keys) {
        state.SkipWithError("no X display");
    }
    return keys;
}

void BM_PollAllKeys(benchmark::State& state) {
    const std::unique_ptr<platform::KeyState> keys = display_keys(state);
    if (!keys) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(keyboard::poll_keys(*keys, record));
    }
}
BENCHMARK(BM_PollAllKeys);

// Two seconds of a 1 ms timer running `tick`, as the chart's KeyPress_Checker does; the counter
// is the share of one core the process took meanwhile.
template <typename Tick> void measure_one_ms_timer(benchmark::State& state, Tick tick) {
    double share = 0;
    int polls = 0;
    for (auto _ : state) {
        QTimer checker;
        checker.setInterval(1);
        QObject::connect(&checker, &QTimer::timeout, [&] {
            tick();
            ++polls;
        });
        const double cpu_before = process_cpu_seconds();
        checker.start();
        QTimer::singleShot(2000, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        share = (process_cpu_seconds() - cpu_before) / 2.0;
    }
    state.counters["cpu_share_of_one_core_percent"] = share * 100;
    state.counters["polls_per_second"] = polls / 2.0 / static_cast<double>(state.iterations());
}

void BM_KeyPressCheckerCpu(benchmark::State& state) {
    const std::unique_ptr<platform::KeyState> keys = display_keys(state);
    if (!keys) {
        return;
    }
    measure_one_ms_timer(state,
                         [&] { benchmark::DoNotOptimize(keyboard::poll_keys(*keys, record)); });
}
BENCHMARK(BM_KeyPressCheckerCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same timer with nothing to do: what the thousand wake-ups a second cost by themselves.
void BM_EmptyOneMsTimerCpu(benchmark::State& state) {
    measure_one_ms_timer(state, [] {});
}
BENCHMARK(BM_EmptyOneMsTimerCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return velquist::bench::run_benchmarks(argc, argv);
}
