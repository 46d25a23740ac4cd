// SPDX-License-Identifier: GPL-3.0-or-later
// Draw_Chart at the opening step, as the once-a-second refresh draws it: a large hub and the
// demo's Seattle-Tacoma.
#include "chart/chart_renderer.h"
#include "chart/clear_renderer.h"
#include "demo_airports.h"
#include "geo/magnetic_variation.h"
#include "hub_airport.h"
#include "null_canvas.h"
#include "platform/qpainter_canvas.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace velquist;

// One frame as the window draws it: clear the 1920 x 1080 bitmap, then every layer, with the
// stamps the window keeps from the frames before.
void draw_frames(benchmark::State& state, const airportdb::AirportRecord& airport,
                 const chart::ChartView& view, const geo::MagVarGrid& grid) {
    const settings::DisplayOptions options = testing::every_layer();
    QImage surface(view.view_width_px, view.view_height_px, QImage::Format_RGB32);
    platform::CanvasStamps stamps;
    for (auto _ : state) {
        platform::QPainterCanvas canvas(surface, QGuiApplication::font(), &stamps);
        canvas.clear();
        chart::Draw_Chart({canvas, chart::To_Screen_Point, view.view_width_px}, view, airport,
                          options, grid);
    }
    state.counters["paths"] = airport.taxi_path_count;
    state.counters["parkings"] = airport.parking_count;
    state.counters["runways"] = airport.runway_count;
}

void BM_DrawChartFrame(benchmark::State& state) {
    draw_frames(state, testing::hub_airport(), testing::hub_opening_view(), geo::MagVarGrid());
}
BENCHMARK(BM_DrawChartFrame)->Unit(benchmark::kMillisecond);

// The window's first frame of the hub: no stamps learnt yet.
void BM_DrawChartFirstFrame(benchmark::State& state) {
    const airportdb::AirportRecord airport = testing::hub_airport();
    const chart::ChartView view = testing::hub_opening_view();
    const settings::DisplayOptions options = testing::every_layer();
    const geo::MagVarGrid grid;
    QImage surface(view.view_width_px, view.view_height_px, QImage::Format_RGB32);
    for (auto _ : state) {
        platform::QPainterCanvas canvas(surface, QGuiApplication::font());
        canvas.clear();
        chart::Draw_Chart({canvas, chart::To_Screen_Point, view.view_width_px}, view, airport,
                          options, grid);
    }
}
BENCHMARK(BM_DrawChartFirstFrame)->Unit(benchmark::kMillisecond);

// The frame after a zoom step: the names and gates are known from the frame before, the
// taxiway segments all have new lengths.
void BM_DrawChartZoomedFrame(benchmark::State& state) {
    const airportdb::AirportRecord airport = testing::hub_airport();
    const chart::ChartView opening = testing::hub_opening_view();
    chart::ChartView zoomed = opening;
    chart::Zoom_In(zoomed);
    const settings::DisplayOptions options = testing::every_layer();
    const geo::MagVarGrid grid;
    QImage surface(opening.view_width_px, opening.view_height_px, QImage::Format_RGB32);
    auto frame = [&](platform::CanvasStamps& stamps, const chart::ChartView& view) {
        platform::QPainterCanvas canvas(surface, QGuiApplication::font(), &stamps);
        canvas.clear();
        chart::Draw_Chart({canvas, chart::To_Screen_Point, view.view_width_px}, view, airport,
                          options, grid);
    };
    for (auto _ : state) {
        state.PauseTiming();
        platform::CanvasStamps stamps;
        frame(stamps, opening);
        state.ResumeTiming();
        frame(stamps, zoomed);
    }
}
BENCHMARK(BM_DrawChartZoomedFrame)->Unit(benchmark::kMillisecond);

void BM_DrawDemoKseaFrame(benchmark::State& state) {
    const std::optional<testing::DemoAirports> demo =
        testing::scan_demo_airports(VELQUIST_DEMO_SIM);
    const airportdb::AirportRecord* ksea = demo ? demo->find("KSEA") : nullptr;
    if (ksea == nullptr) {
        state.SkipWithError("the demo folder has no KSEA");
        return;
    }
    draw_frames(state, *ksea, testing::opening_view(ksea->latitude, ksea->longitude, 1920, 1080),
                demo->grid);
}
BENCHMARK(BM_DrawDemoKseaFrame)->Unit(benchmark::kMillisecond);

// The renderer's own share: the hub frame onto a canvas that draws nothing.
void BM_DrawChartGeometryOnly(benchmark::State& state) {
    const airportdb::AirportRecord airport = testing::hub_airport();
    const chart::ChartView view = testing::hub_opening_view();
    const settings::DisplayOptions options = testing::every_layer();
    const geo::MagVarGrid grid;
    bench::NullCanvas canvas;
    for (auto _ : state) {
        chart::Draw_Chart({canvas, chart::To_Screen_Point, view.view_width_px}, view, airport,
                          options, grid);
    }
}
BENCHMARK(BM_DrawChartGeometryOnly)->Unit(benchmark::kMillisecond);

// The hub at its opening step with every layer, as the Clear benchmarks draw it.
struct ClearHub {
    airportdb::AirportRecord airport = testing::hub_airport();
    chart::ChartView view = testing::hub_opening_view();
    settings::DisplayOptions options = testing::every_layer();
    geo::MagVarGrid grid;

    void draw(platform::Canvas& canvas, const chart::AircraftState* aircraft) const {
        chart::Draw_Clear_Chart(canvas, view, view.view_width_px, view.view_height_px, airport,
                                options, grid, aircraft);
    }
};

// The Clear style's hub frame as the window draws it while following: clear, every layer, the
// labels placed, the aircraft over the airport; next to BM_DrawChartFrame, the Classic one.
void BM_DrawClearChartFrame(benchmark::State& state) {
    const ClearHub hub;
    const chart::AircraftState aircraft =
        testing::aircraft_at(testing::hub_latitude, testing::hub_longitude, 60);
    QImage surface(hub.view.view_width_px, hub.view.view_height_px, QImage::Format_RGB32);
    platform::CanvasStamps stamps;
    for (auto _ : state) {
        platform::QPainterCanvas canvas(surface, QGuiApplication::font(), &stamps);
        canvas.clear();
        hub.draw(canvas, &aircraft);
    }
}
BENCHMARK(BM_DrawClearChartFrame)->Unit(benchmark::kMillisecond);

// The Clear renderer's own share, label placement included, onto a canvas that draws nothing.
void BM_DrawClearChartGeometryOnly(benchmark::State& state) {
    const ClearHub hub;
    bench::NullCanvas canvas;
    for (auto _ : state) {
        hub.draw(canvas, nullptr);
    }
}
BENCHMARK(BM_DrawClearChartGeometryOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Text needs a font database, which needs an application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
