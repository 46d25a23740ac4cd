// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's event loop while its simulator hangs: the hub drawn live against
// tools/fsuipc-sim, which is then stopped (SIGSTOP) in the middle of the flight. For three
// seconds of the stalled exchange, a zero-time timer is posted every 5 ms and the time until it
// runs is taken; the refresher's own ticks (which redraw the hub) fall among them.
#include "chart/chart_window.h"
#include "hub_airport.h"
#include "platform/message_box.h"
#include "platform/sim_transport_posix.h"
#include "platform/sim_transport_posix_access.h"
#include "run_benchmarks.h"
#include "session/app_state.h"
#include "settings/settings_record.h"
#include "simlink/sim_link.h"
#include "support/stand_in_process.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace velquist {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    // The index is cut down to a whole number: of 600 values, 0.50 picks index 299, 0.99 picks 593
    // and 1.0 the last, 599. There must be at least one value, because size() - 1 wraps around on
    // an empty vector.
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void BM_EventLoopDuringAStalledExchange(benchmark::State& state) {
    const testing::TempFolder folder;
    const std::string sockets = (folder.path() / "sockets").string();
    const std::string hold = std::to_string(testing::hub_latitude) + "," +
                             std::to_string(testing::hub_longitude) + ",90";
    testing::StandInProcess stand_in(sockets, {"--hold", hold});
    if (!stand_in.ready()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    // Messages are swallowed, so that no message box can hold up the event loop being measured.
    platform::set_message_sink([](const std::string&, platform::MessageIcon) {});
    session::AppState app;
    app.program_folder = folder.make_folder("program").string();
    app.settings = settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    app.settings.display = testing::every_layer();
    platform::PosixSimTransport transport(sockets);
    simlink::SimLink link(transport);
    chart::ChartWindow* window = chart::open_chart_window(
        {app.program_folder, app.settings, app.magvar_grid, app.preferences},
        testing::hub_airport(), testing::hub_airport(), link, [] {}, [] {});
    // qWaitFor keeps processing events while it polls, which the window needs in order to connect.
    if (!QTest::qWaitFor([&] { return window->simulator_link() == settings::vb_true; }, 5000) ||
        !QTest::qWaitFor([&] { return window->aircraft().located; }, 5000)) {
        state.SkipWithError("the chart did not connect");
        return;
    }
    // A stopped process keeps its sockets open, so the exchange hangs instead of failing with a
    // closed connection.
    kill(stand_in.pid(), SIGSTOP);
    if (!QTest::qWaitFor([&] { return window->refresh_pending(); }, 2000)) {
        kill(stand_in.pid(), SIGCONT);
        state.SkipWithError("no refresh asked the stopped simulator");
        return;
    }

    std::vector<double> latencies_ms;
    for (auto _ : state) {
        const Clock::time_point end = Clock::now() + 3s;
        while (Clock::now() < end) {
            // The clock starts before the timer is posted, so whatever the loop runs ahead of the
            // timer, a redraw included, counts as delay.
            const Clock::time_point posted = Clock::now();
            bool ran = false;
            QTimer::singleShot(0, [&] {
                latencies_ms.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
                ran = true;
            });
            // The callback writes to `ran` by reference, so this pass must not end before it has
            // run.
            while (!ran) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            QTest::qWait(5);
        }
    }
    const bool stalled = window->refresh_pending();
    kill(stand_in.pid(), SIGCONT);
    // Closed while the link and the settings the window was opened with still exist; they are
    // destroyed when this function returns.
    window->close();
    QCoreApplication::processEvents();
    platform::set_message_sink({});
    if (!stalled) {
        state.SkipWithError("the exchange did not stall throughout");
        return;
    }
    state.counters["p50_ms"] = percentile(latencies_ms, 0.50);
    state.counters["p99_ms"] = percentile(latencies_ms, 0.99);
    state.counters["max_ms"] = percentile(latencies_ms, 1.0);
    state.counters["samples"] = static_cast<double>(latencies_ms.size());
}
BENCHMARK(BM_EventLoopDuringAStalledExchange)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velquist

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return velquist::bench::run_benchmarks(argc, argv);
}
