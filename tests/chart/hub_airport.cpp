// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub_airport.h"

#include <string>

namespace velquist::testing {

namespace {

// Builds one fixed, crowded airport and the view, display options and aircraft that chart tests
// draw it with. Nothing is random, so each call gives the same record. The points are stored row
// by row, and point_at relies on that when paths name their ends. The views start from the whole
// world and zoom in a fixed number of steps about the given position.
constexpr int grid_columns = 80;
constexpr int grid_rows = 70;
constexpr int parking_count = 500;
constexpr int runway_count = 12;
constexpr int opening_zoom_steps = 36;

template <typename T> void add(airportdb::StoredList<T>& list, std::int32_t& count, T element) {
    list.present = true;
    list.elements.push_back(std::move(element));
    count = static_cast<std::int32_t>(list.elements.size());
}

int point_at(int column, int row) {
    return row * grid_columns + column;
}

} // namespace

airportdb::AirportRecord hub_airport() {
    airportdb::AirportRecord a;
    a.name = "Hub International";
    a.icao = "LHUB";
    a.latitude = hub_latitude;
    a.longitude = hub_longitude;
    for (int row = 0; row < grid_rows; ++row) {
        for (int column = 0; column < grid_columns; ++column) {
            add(a.taxi_points, a.taxi_point_count,
                {0, hub_latitude - 0.03 + row * 0.06 / grid_rows,
                 hub_longitude - 0.06 + column * 0.12 / grid_columns});
        }
    }
    for (int row = 0; row < grid_rows; ++row) {
        for (int column = 0; column < grid_columns; ++column) {
            // The letter moves on with each column, so no two named segments that meet share a
            // name. Each stays a taxiway of its own, which crowds the chart with labels.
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
        // The gates form ten rows of fifty. Gate index 123 is column 23 of row 2, and its lead-in
        // starts at point 2 * 80 + 23 = 183.
        const int column = i % 50;
        const int row = i / 50;
        add(a.parkings, a.parking_count,
            {'G' + std::to_string(i + 1), hub_latitude + 0.005 + row * 0.002,
             hub_longitude - 0.05 + column * 0.002, 0});
        // For type 2 the second end, i, counts in the parkings and not in the points.
        add(a.taxi_paths, a.taxi_path_count, {2, point_at(column, row), i, ""});
    }
    for (int i = 0; i < runway_count; ++i) {
        airportdb::RunwayEntry r;
        r.designator = std::to_string(i % 36 + 1);
        // Opposite ends differ by 18: the first runway is 1 and 19, the last 12 and 30.
        r.designator_recip = std::to_string((i + 18) % 36 + 1);
        r.end1_lat = hub_latitude - 0.02 + i * 0.003;
        r.end1_lon = hub_longitude - 0.04;
        r.end2_lat = r.end1_lat + 0.004;
        r.end2_lon = hub_longitude + 0.04;
        r.mag_heading = static_cast<std::int16_t>(80 + i);
        r.mag_heading_recip = static_cast<std::int16_t>(260 + i);
        r.length_raw = 3000 + i;
        r.ils_freq = "110.30";
        r.ils_freq_recip = "111.95";
        add(a.runways, a.runway_count, r);
    }
    // Added without going through add, so the list holds 13 elements while the count stays at 12.
    // Code that walks the list instead of the count meets a blank runway.
    a.runways.elements.emplace_back();
    return a;
}

chart::ChartView opening_view(double lat, double lon, std::int32_t width_px,
                              std::int32_t height_px) {
    chart::ChartView view;
    view.view_width_px = width_px;
    view.view_height_px = height_px;
    chart::whole_world_box(view, {lat, lon});
    for (int step = 0; step < opening_zoom_steps; ++step) {
        // The result is ignored: a refused step would simply leave the view at the closest zoom.
        chart::Zoom_In(view);
    }
    return view;
}

chart::ChartView hub_opening_view() {
    return opening_view(hub_latitude, hub_longitude, 1920, 1080);
}

settings::DisplayOptions every_layer() {
    settings::DisplayOptions o;
    // Options not named here keep their default values.
    o.show_ils = o.show_ils_freq = o.show_taxiways = o.show_taxiway_ids = o.show_gates =
        o.show_airport_name = o.show_runway_ids = o.show_runway_headings = settings::vb_true;
    return o;
}

chart::AircraftState aircraft_at(double lat, double lon, std::int16_t heading) {
    chart::AircraftState a;
    a.latitude = lat;
    a.longitude = lon;
    a.heading = heading;
    a.located = true;
    return a;
}

} // namespace velquist::testing
