// SPDX-License-Identifier: GPL-3.0-or-later
// Draw_Chart at the opening step, as the once-a-second refresh draws it: a large hub and the
// demo's Seattle-Tacoma.
#include "chart/chart_renderer.h"
#include "chart/clear_renderer.h"
#include "demo_airports.h"
#include "generated_hub.h"
#include "geo/magnetic_variation.h"
#include "hub_airport.h"
#include "null_canvas.h"
#include "platform/qpainter_canvas.h"
#include "run_benchmarks.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Following an aircraft, every refresh moves the view: each of the fifty generated hubs drawn at
// 1920 x 1080 as the window draws the frame after another (the view moved by three pixels, the
// stamps learnt), and as its first frame (no stamps). Each hub's time is its best of the
// iterations; the counters are the median and the worst over the hubs, beside their limits.
void BM_FiftyHubsFrames(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const settings::DisplayOptions options = testing::every_layer();
    const geo::MagVarGrid grid;
    std::vector<airportdb::AirportRecord> hubs;
    for (int i = 0; i < testing::generated_hub_count; ++i) {
        hubs.push_back(testing::generated_hub(i));
    }
    QImage surface(1920, 1080, QImage::Format_RGB32);
    auto frame = [&](platform::CanvasStamps& stamps, const airportdb::AirportRecord& hub,
                     const chart::ChartView& view) {
        const Clock::time_point start = Clock::now();
        platform::QPainterCanvas canvas(surface, QGuiApplication::font(), &stamps);
        canvas.clear();
        chart::Draw_Chart({canvas, chart::To_Screen_Point, view.view_width_px}, view, hub, options,
                          grid);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> following(hubs.size(), 1e9);
    std::vector<double> first(hubs.size(), 1e9);
    for (auto _ : state) {
        for (std::size_t i = 0; i < hubs.size(); ++i) {
            const chart::ChartView opening =
                testing::opening_view(hubs[i].latitude, hubs[i].longitude, 1920, 1080);
            chart::ChartView moved = opening;
            const double three_pixels = 3 * (opening.view_right - opening.view_left) / 1920;
            chart::center_box(moved, hubs[i].longitude + three_pixels, hubs[i].latitude);
            platform::CanvasStamps stamps;
            first[i] = std::min(first[i], frame(stamps, hubs[i], opening));
            following[i] = std::min(following[i], frame(stamps, hubs[i], moved));
        }
    }
    state.counters["following_median_ms"] = median(following);
    state.counters["following_worst_ms"] = *std::max_element(following.begin(), following.end());
    state.counters["following_median_limit_ms"] = 16;
    state.counters["first_frame_median_ms"] = median(first);
    state.counters["first_frame_worst_ms"] = *std::max_element(first.begin(), first.end());
    state.counters["first_frame_worst_limit_ms"] = 50;
}
BENCHMARK(BM_FiftyHubsFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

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

// What a refresh that keeps the view asks before it keeps the Clear picture: which of the
// airport's label places and scale corners the aircraft takes now, against those it took when the
// picture was drawn (the hub drawn with the aircraft over its middle, the aircraft moving a few
// metres each time, as a taxiing one does).
void BM_ClearAircraftTakes(benchmark::State& state) {
    const ClearHub hub;
    const chart::AircraftState drawn_with =
        testing::aircraft_at(testing::hub_latitude, testing::hub_longitude, 60);
    QImage surface(hub.view.view_width_px, hub.view.view_height_px, QImage::Format_RGB32);
    platform::QPainterCanvas canvas(surface, QGuiApplication::font());
    const chart::ClearAirportLayout layout =
        chart::Draw_Clear_Airport(canvas, hub.view, hub.view.view_width_px, hub.view.view_height_px,
                                  hub.airport, hub.options, hub.grid, &drawn_with);
    int step = 0;
    bool kept = false;
    for (auto _ : state) {
        ++step;
        const chart::AircraftState now =
            testing::aircraft_at(testing::hub_latitude + (step % 40) * 0.00002,
                                 testing::hub_longitude + (step % 40) * 0.00003,
                                 static_cast<std::int16_t>(60 + step % 10));
        kept = chart::clear_aircraft_takes(layout, &now) == layout.taken;
        benchmark::DoNotOptimize(kept);
    }
    state.counters["label_places"] = static_cast<double>(layout.contested.size());
}
BENCHMARK(BM_ClearAircraftTakes)->Unit(benchmark::kMicrosecond);

// What a refresh does when the aircraft takes other places from the Clear picture's labels: the
// labels placed again from the offers kept, and the picture painted again where they moved (the
// hub drawn with the aircraft over its middle, the aircraft moving a few metres each time; the
// moves that take the same places are skipped, as the window skips them).
void BM_ClearLabelsMoved(benchmark::State& state) {
    const ClearHub hub;
    const chart::AircraftState drawn_with =
        testing::aircraft_at(testing::hub_latitude, testing::hub_longitude, 60);
    QImage surface(hub.view.view_width_px, hub.view.view_height_px, QImage::Format_RGB32);
    platform::CanvasStamps stamps;
    chart::ClearAirportLayout layout = [&] {
        platform::QPainterCanvas canvas(surface, QGuiApplication::font(), &stamps);
        canvas.clear();
        return chart::Draw_Clear_Airport(canvas, hub.view, hub.view.view_width_px,
                                         hub.view.view_height_px, hub.airport, hub.options,
                                         hub.grid, &drawn_with);
    }();
    int step = 0;
    double boxes = 0;
    double pixels = 0;
    for (auto _ : state) {
        chart::AircraftState now;
        do {
            ++step;
            now = testing::aircraft_at(testing::hub_latitude + (step % 40) * 0.00002,
                                       testing::hub_longitude + (step % 40) * 0.00003,
                                       static_cast<std::int16_t>(60 + step % 10));
        } while (chart::clear_aircraft_takes(layout, &now) == layout.taken);
        const auto moved = chart::Move_Clear_Labels(layout, &now);
        if (!moved) {
            state.SkipWithError("the aircraft reached the scale's corner");
            return;
        }
        platform::QPainterCanvas canvas(surface, QGuiApplication::font(), &stamps);
        for (const platform::PixelBox& box : *moved) {
            chart::Redraw_Clear_Airport(canvas, layout, box);
            boxes += 1;
            pixels += double(box.right - box.left) * (box.bottom - box.top);
        }
    }
    state.counters["boxes"] = benchmark::Counter(boxes, benchmark::Counter::kAvgIterations);
    state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClearLabelsMoved)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Text needs a font database, which needs an application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return velquist::bench::run_benchmarks(argc, argv);
}
