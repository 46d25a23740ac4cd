// SPDX-License-Identifier: GPL-3.0-or-later
// Draw_Chart of a large airport at the opening step, as the once-a-second refresh draws it.
#include "chart/chart_renderer.h"
#include "geo/magnetic_variation.h"
#include "platform/qpainter_canvas.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace velquist;

constexpr double centre_lat = 47.4647;
constexpr double centre_lon = 8.5492;
constexpr int grid_columns = 80;
constexpr int grid_rows = 70;
constexpr int parking_count = 500;
constexpr int runway_count = 12;

template <typename T> void add(airportdb::StoredList<T>& list, std::int32_t& count, T element) {
    list.present = true;
    list.elements.push_back(std::move(element));
    count = static_cast<std::int32_t>(list.elements.size());
}

// A grid of taxiway points over the opening box, each joined to its east neighbour (and every
// fourth to its south one), 500 gates with their lead-in paths and 12 runways with an ILS at
// both ends.
airportdb::AirportRecord large_airport() {
    airportdb::AirportRecord a;
    a.name = "Large International";
    a.icao = "LRGE";
    a.latitude = centre_lat;
    a.longitude = centre_lon;
    auto point_at = [](int column, int row) {
        return row * grid_columns + column;
    };
    for (int row = 0; row < grid_rows; ++row) {
        for (int column = 0; column < grid_columns; ++column) {
            add(a.taxi_points, a.taxi_point_count,
                {0, centre_lat - 0.03 + row * 0.06 / grid_rows,
                 centre_lon - 0.06 + column * 0.12 / grid_columns});
        }
    }
    for (int row = 0; row < grid_rows; ++row) {
        for (int column = 0; column < grid_columns; ++column) {
            const std::string name(1, static_cast<char>('A' + (row + column) % 26));
            if (column + 1 < grid_columns) {
                add(a.taxi_paths, a.taxi_path_count,
                    {0, point_at(column, row), point_at(column + 1, row), name});
            }
            if (row + 1 < grid_rows && column % 4 == 0) {
                add(a.taxi_paths, a.taxi_path_count,
                    {1, point_at(column, row), point_at(column, row + 1), ""});
            }
        }
    }
    for (int i = 0; i < parking_count; ++i) {
        const int column = i % 50;
        const int row = i / 50;
        add(a.parkings, a.parking_count,
            {'G' + std::to_string(i + 1), centre_lat + 0.005 + row * 0.002,
             centre_lon - 0.05 + column * 0.002, 0});
        add(a.taxi_paths, a.taxi_path_count, {2, point_at(column, row), i, ""});
    }
    for (int i = 0; i < runway_count; ++i) {
        airportdb::RunwayEntry r;
        r.designator = std::to_string(i % 36 + 1);
        r.designator_recip = std::to_string((i + 18) % 36 + 1);
        r.end1_lat = centre_lat - 0.02 + i * 0.003;
        r.end1_lon = centre_lon - 0.04;
        r.end2_lat = r.end1_lat + 0.004;
        r.end2_lon = centre_lon + 0.04;
        r.mag_heading = static_cast<std::int16_t>(80 + i);
        r.mag_heading_recip = static_cast<std::int16_t>(260 + i);
        r.ils_freq = "110.30";
        r.ils_freq_recip = "111.95";
        add(a.runways, a.runway_count, r);
    }
    a.runways.elements.emplace_back();
    return a;
}

chart::ChartView opening_view() {
    chart::ChartView view;
    view.view_width_px = 1920;
    view.view_height_px = 1080;
    chart::whole_world_box(view, centre_lat, centre_lon);
    for (int step = 0; step < 36; ++step) {
        chart::Zoom_In(view);
    }
    return view;
}

settings::DisplayOptions every_layer() {
    settings::DisplayOptions o;
    o.show_ils = o.show_ils_freq = o.show_taxiways = o.show_taxiway_ids = o.show_gates =
        o.show_airport_name = o.show_runway_ids = o.show_runway_headings = -1;
    return o;
}

// One frame as the window draws it: clear the 1920 x 1080 bitmap, then every layer.
void BM_DrawChartFrame(benchmark::State& state) {
    const airportdb::AirportRecord airport = large_airport();
    const chart::ChartView view = opening_view();
    const settings::DisplayOptions options = every_layer();
    const geo::MagVarGrid grid;
    QImage surface(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        platform::QPainterCanvas canvas(surface, QGuiApplication::font());
        canvas.clear();
        chart::Draw_Chart({canvas, chart::To_Screen_Point, view.view_width_px}, view, airport,
                          options, grid);
    }
    state.counters["paths"] = airport.taxi_path_count;
    state.counters["parkings"] = airport.parking_count;
    state.counters["runways"] = airport.runway_count;
}
BENCHMARK(BM_DrawChartFrame)->Unit(benchmark::kMillisecond);

// The renderer's own share: the same frame onto a canvas that draws nothing.
class NullCanvas final : public platform::Canvas {
public:
    void clear() override {}
    void set_line_colour(platform::Rgb) override {}
    void set_line_width(int) override {}
    void draw_line(int x1, int, int, int) override { benchmark::DoNotOptimize(x1); }
    void draw_ellipse(int left, int, int, int, std::optional<platform::Rgb>) override {
        benchmark::DoNotOptimize(left);
    }
    void draw_rectangle(int, int, int, int) override {}
    void draw_text(int x, int, std::string_view text) override {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(text.data());
    }
    int text_height() const override { return 13; }
};

void BM_DrawChartGeometryOnly(benchmark::State& state) {
    const airportdb::AirportRecord airport = large_airport();
    const chart::ChartView view = opening_view();
    const settings::DisplayOptions options = every_layer();
    const geo::MagVarGrid grid;
    NullCanvas canvas;
    for (auto _ : state) {
        chart::Draw_Chart({canvas, chart::To_Screen_Point, view.view_width_px}, view, airport,
                          options, grid);
    }
}
BENCHMARK(BM_DrawChartGeometryOnly)->Unit(benchmark::kMillisecond);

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
