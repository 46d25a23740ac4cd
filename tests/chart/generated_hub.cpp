// SPDX-License-Identifier: GPL-3.0-or-later
#include "generated_hub.h"

#include <cmath>
#include <random>
#include <string>

namespace velquist::testing {

namespace {

// Builds an airport record from a random engine seeded by the index. The taxiway points come
// first, because the paths, connectors and gate lead-ins refer to them by position; the runways
// are laid over them last. Everything is placed in field coordinates and turned by one heading.
// add appends an element and sets the list's present flag and count with it, so the three agree.
template <typename T> void add(airportdb::StoredList<T>& list, std::int32_t& count, T element) {
    list.present = true;
    list.elements.push_back(std::move(element));
    count = static_cast<std::int32_t>(list.elements.size());
}

constexpr double degrees_to_radians = 3.14159265358979323846 / 180;

} // namespace

airportdb::AirportRecord generated_hub(int index) {
    // Every draw comes from this one engine, so adding, removing or moving a draw changes whatever
    // is drawn after it.
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 17u);
    auto between = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto count_between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    airportdb::AirportRecord a;
    a.icao = "H" + std::to_string(100 + index);
    a.name = "Generated Hub " + std::to_string(index);
    // Index 0 lies at 55 south, 170 west and index 49 at 52.8 north, 158.3 east, so the hubs cover
    // both hemispheres and many latitudes.
    a.latitude = -55 + index * 2.2;
    a.longitude = -170 + index * 6.7;

    // Offsets in degrees along the field's axis (u) and across it (v).
    const double heading = between(0, 180) * degrees_to_radians;
    // A plain rotation in degrees: at heading 0, u runs north and v east. Longitude is not
    // corrected for latitude, so distances on the ground are stretched differently from hub to
    // hub.
    auto place = [&](double u, double v) {
        return std::pair{a.latitude + u * std::cos(heading) - v * std::sin(heading),
                         a.longitude + u * std::sin(heading) + v * std::cos(heading)};
    };
    const int columns = count_between(40, 90);
    const int rows = count_between(25, 60);
    const double spacing = between(0.0007, 0.0012);
    // Must match the order in which the points are added below, row by row: with 80 columns,
    // column 3 of row 2 is point 163.
    auto point_at = [columns](int column, int row) {
        return row * columns + column;
    };
    const int middle_column = columns / 2;
    const int middle_row = rows / 2;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto [lat, lon] =
                place((column - middle_column) * spacing, (row - middle_row) * spacing * 0.6);
            add(a.taxi_points, a.taxi_point_count, {0, lat, lon});
        }
    }
    const int every_column = count_between(2, 6);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The letter changes every three rows and every seven columns, so neighbouring
            // segments often share a name and join into longer taxiways. Row 4, column 15 gives 1
            // + 2, the letter D.
            const std::string name(1, static_cast<char>('A' + (row / 3 + column / 7) % 26));
            if (column + 1 < columns) {
                add(a.taxi_paths, a.taxi_path_count,
                    {0, point_at(column, row), point_at(column + 1, row), name});
            }
            if (row + 1 < rows && column % every_column == 0) {
                add(a.taxi_paths, a.taxi_path_count,
                    {1, point_at(column, row), point_at(column, row + 1), ""});
            }
        }
    }
    // Connectors straight across the grid, from one edge to a point far along another row.
    for (int i = 0, n = count_between(20, 80); i < n; ++i) {
        add(a.taxi_paths, a.taxi_path_count,
            {0, point_at(0, count_between(0, rows - 1)),
             point_at(count_between(columns / 2, columns - 1), count_between(0, rows - 1)),
             std::string(1, static_cast<char>('K' + i % 10))});
    }
    // The count is drawn once, in the initialiser, before any draw made by the loop's body.
    for (int i = 0, n = count_between(150, 600); i < n; ++i) {
        const int column = count_between(0, columns - 1);
        const int row = count_between(0, rows - 1);
        const auto [lat, lon] = place((column - middle_column) * spacing + between(-0.004, 0.004),
                                      (row - middle_row) * spacing * 0.6 + between(-0.006, 0.006));
        add(a.parkings, a.parking_count, {'G' + std::to_string(i + 1), lat, lon, 0});
        // The second end of a type 2 path is an index into the parkings, not the taxi points, so
        // it is the gate just added.
        add(a.taxi_paths, a.taxi_path_count, {2, point_at(column, row), i, ""});
    }
    for (int i = 0, n = count_between(2, 7); i < n; ++i) {
        // Only the third and sixth runways are turned, by 20 to 70 degrees, and so can cross the
        // others, which stay parallel to the field's axis.
        const double turn = i % 3 == 2 ? between(20, 70) * degrees_to_radians : 0;
        const double half = between(0.012, 0.025);
        // Runways lie a quarter of rows * spacing apart: with four of them the factors are -2, -1,
        // 0 and 1.
        const double across = (i - n / 2.0) * spacing * rows * 0.25;
        const double du = half * std::cos(turn);
        const double dv = half * std::sin(turn);
        const auto [lat1, lon1] = place(-du, across - dv);
        const auto [lat2, lon2] = place(du, across + dv);
        airportdb::RunwayEntry r;
        r.designator = std::to_string(i % 36 + 1) + "L";
        // The other end is 18 numbers on, wrapped to stay within 1 to 36: the first runway is 1L
        // and 19R.
        r.designator_recip = std::to_string((i + 18) % 36 + 1) + "R";
        r.end1_lat = lat1;
        r.end1_lon = lon1;
        r.end2_lat = lat2;
        r.end2_lon = lon2;
        r.mag_heading = static_cast<std::int16_t>(10 * i + 5);
        r.mag_heading_recip = static_cast<std::int16_t>(10 * i + 185);
        r.length_raw = 9000 + 100 * i;
        r.ils_freq = "110.30";
        r.ils_freq_recip = "111.95";
        add(a.runways, a.runway_count, r);
    }
    return a;
}

} // namespace velquist::testing
