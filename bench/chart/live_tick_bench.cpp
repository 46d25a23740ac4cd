// SPDX-License-Identifier: GPL-3.0-or-later
// One whole live refresh: the six values, each in its own exchange through the in-memory fake
// transport, then the redraw of a hub airport with the aircraft on it at 1920 x 1080.
#include "chart/aircraft_symbol.h"
#include "chart/chart_renderer.h"
#include "chart/live_refresh.h"
#include "chart/live_values.h"
#include "geo/magnetic_variation.h"
#include "hub_airport.h"
#include "null_canvas.h"
#include "simlink/fsuipc_client.h"
#include "support/fake_sim_transport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velquist;

// Over the hub's apron, heading 045, wind from 315 at 12 knots.
void serve_aircraft_over_the_hub(testing::FakeSimTransport& fake) {
    // Latitude is stored as 10001750 units to 90 degrees, so 45 degrees would be 5000875; the cast
    // drops any fraction.
    fake.offsets.put_i32(0x0564, static_cast<std::int32_t>(testing::hub_latitude * 10001750 / 90));
    // Here a full turn is 2^32 units: 90 degrees gives 1073741824 and -90 the same with a minus
    // sign. Only longitudes below 180 fit the signed 32-bit value.
    fake.offsets.put_i32(0x056C,
                         static_cast<std::int32_t>(testing::hub_longitude * 4294967296.0 / 360));
    // 0x20000000 is an eighth of 2^32, and an eighth of 360 degrees is the heading of 45.
    fake.offsets.put_u32(0x0580, 0x20000000);
    fake.offsets.put_u16(0x0EC6, 16212);
    // The wind's direction counts 65536 to the turn: 57344 * 360 / 65536 = 315.
    fake.offsets.put_u16(0x04DA, 57344);
    fake.offsets.put_u16(0x04D8, 12);
}

// The fake simulator serving the aircraft, and the link to it opened.
struct LinkOverTheHub {
    // The members are built before this body runs, so the client already exists when the offsets
    // are filled. They have to be in place before the link is opened and read.
    LinkOverTheHub() {
        serve_aircraft_over_the_hub(fake);
        simlink::FsuipcResult result = simlink::FsuipcResult::ok;
        open = client.fsuipc_open(simlink::FsuipcSimulator::Fs2002, result);
    }
    // Declared before the client, which is built on it, so that the fake is constructed first and
    // destroyed last.
    testing::FakeSimTransport fake;
    simlink::FsuipcClient client{fake};
    bool open = false;
};

void BM_LiveTick(benchmark::State& state) {
    const airportdb::AirportRecord airport = testing::hub_airport();
    const chart::ChartView view = testing::hub_opening_view();
    const settings::DisplayOptions options = testing::every_layer();
    const geo::MagVarGrid grid;
    LinkOverTheHub link;
    if (!link.open) {
        state.SkipWithError("the link did not open");
        return;
    }
    simlink::FsuipcClient& client = link.client;
    bench::NullCanvas canvas;
    chart::AircraftState aircraft;
    // One untimed reading fills the aircraft before the loop. Its position is tested only if that
    // reading did not fail; an aircraft outside the view or on its edge ends the run, as the tick
    // would then not be the one described above.
    if (chart::take_live_values(simlink::read_live_exchange(client), aircraft,
                                chart::altimeter_millibars, airport)
            .failed() ||
        !chart::strictly_inside(view, aircraft.latitude, aircraft.longitude)) {
        state.SkipWithError("the aircraft is not on the chart");
        return;
    }
    for (auto _ : state) {
        const chart::LiveReading reading = chart::take_live_values(
            simlink::read_live_exchange(client), aircraft, chart::altimeter_millibars, airport);
        // SkipWithError only marks the run as failed; the return is what leaves the loop.
        if (reading.failed()) {
            state.SkipWithError("an exchange failed");
            return;
        }
        canvas.clear();
        chart::Draw_Chart({canvas, chart::To_Screen_Point, view.view_width_px}, view, airport,
                          options, grid);
        // Drawn after the chart, so that the symbol lies over it.
        chart::Draw_Aircraft(canvas, view, aircraft, true);
        benchmark::DoNotOptimize(reading.runway_label);
    }
    state.counters["paths"] = airport.taxi_path_count;
}
BENCHMARK(BM_LiveTick)->Unit(benchmark::kMillisecond);

// The reading's share of the tick: the six exchanges and the labels.
void BM_LiveReading(benchmark::State& state) {
    const airportdb::AirportRecord airport = testing::hub_airport();
    LinkOverTheHub link;
    if (!link.open) {
        state.SkipWithError("the link did not open");
        return;
    }
    simlink::FsuipcClient& client = link.client;
    chart::AircraftState aircraft;
    // Nothing is drawn here, so the gap between this time and BM_LiveTick's is roughly the cost of
    // the redraw. This one reports microseconds, the other milliseconds.
    for (auto _ : state) {
        const chart::LiveReading reading = chart::take_live_values(
            simlink::read_live_exchange(client), aircraft, chart::altimeter_millibars, airport);
        benchmark::DoNotOptimize(reading.runway_label);
    }
}
BENCHMARK(BM_LiveReading)->Unit(benchmark::kMicrosecond);

} // namespace
