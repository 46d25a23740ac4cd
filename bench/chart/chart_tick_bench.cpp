// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's refresh tick at 1920 x 1080, as the window runs it (the six values read
// from a fake simulator on the link's thread, the surface drawn, the client area painted), for the
// biggest of the generated hubs and, as its limit, for an airport with nothing to draw. Not
// following, the view stays, so the kept picture of the airport is reused: with the aircraft still
// nothing is repainted, with it moving only where it was and where it is. Following: the aircraft
// moves and the view with it, so every tick draws the whole airport again.
//
// The window is no larger than the screen: run it on an X display of at least 1920 x 1080
// (QT_QPA_PLATFORM=xcb DISPLAY=...), the offscreen platform's screen being smaller.
#include "chart/chart_window.h"
#include "generated_hub.h"
#include "live_chart.h"
#include "run_benchmarks.h"

#include <QApplication>

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace velquist;

airportdb::AirportRecord biggest_hub() {
    airportdb::AirportRecord biggest;
    for (int i = 0; i < testing::generated_hub_count; ++i) {
        airportdb::AirportRecord hub = testing::generated_hub(i);
        if (hub.taxi_path_count > biggest.taxi_path_count) {
            biggest = std::move(hub);
        }
    }
    return biggest;
}

airportdb::AirportRecord empty_field() {
    airportdb::AirportRecord field;
    field.icao = "LEMP";
    field.latitude = 47.0;
    field.longitude = 8.0;
    return field;
}

// Arg 0: the biggest hub, or (1) the empty field; arg 1: following (1) or not (0); arg 2: the
// Classic style (1) or the Clear one (0); arg 3: the aircraft moving (1) or still (0).
void BM_RefreshTick(benchmark::State& state) {
    static const airportdb::AirportRecord hub = biggest_hub();
    const airportdb::AirportRecord field = state.range(0) == 0 ? hub : empty_field();
    const bool following = state.range(1) == 1;
    const settings::ChartStyle style =
        state.range(2) == 1 ? settings::ChartStyle::Classic : settings::ChartStyle::Clear;
    const bool moving = state.range(3) == 1;
    bench::LiveChart chart(field, field, geo::MagVarGrid(), 1920, 1080, style);
    if (!chart.live()) {
        state.SkipWithError("the chart is not live");
        return;
    }
    chart.settings().display.follow_aircraft = following ? settings::vb_true : settings::vb_false;
    chart.refresh();
    int step = 0;
    for (auto _ : state) {
        // A few metres each tick, as a taxiing aircraft moves.
        step += moving ? 1 : 0;
        chart.put_aircraft(field.latitude + (step % 40) * 0.00002,
                           field.longitude + (step % 40) * 0.00003, 130 + step % 10);
        chart.refresh();
    }
    state.counters["paths"] = field.taxi_path_count;
    state.counters["surface_width"] = chart.window().surface().width();
    state.counters["surface_height"] = chart.window().surface().height();
}
void tick_cases(benchmark::internal::Benchmark* b) {
    for (const int classic : {1, 0}) {
        for (const int empty_field : {0, 1}) {
            b->Args({empty_field, 0, classic, 0});
            b->Args({empty_field, 0, classic, 1});
            b->Args({empty_field, 1, classic, 1});
        }
    }
}
BENCHMARK(BM_RefreshTick)
    ->ArgNames({"empty_field", "following", "classic", "moving"})
    ->Apply(tick_cases)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return velquist::bench::run_benchmarks(argc, argv);
}
