// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_scenery.h"

#include "bgl_writer/facility_records.h"

#include <fstream>

namespace velquist::bench {

// Builds a made-up airport as scenery record bytes in memory and, separately, writes a byte vector
// to disk. The airport depends only on the index and the taxi point count, so equal arguments give
// equal bytes. Point, parking and path lists are filled first, then packed into one taxiway group
// that follows the header, runway and radio records.
std::vector<std::uint8_t> medium_airport_records(int index, int taxi_points) {
    using namespace velquist::bgl_writer;
    // Latitude climbs 0.1 degree per index and starts again after 1200, when the band moves
    // longitude 20 degrees east: index 2500 lands at -50, -129.99.
    const double lat = -60 + (index % 1200) * 0.1;
    const int band = index / 1200;
    const double lon = -170 + band * 20.0 + (index % 7) * 0.01;
    const int parking_count = taxi_points / 2;
    std::vector<TaxiPointEntry> points;
    std::vector<ParkingSpotEntry> parkings;
    std::vector<TaxiPathEntry> paths;
    for (int i = 0; i < taxi_points; ++i) {
        points.push_back({0, static_cast<float>(i * 40.5), static_cast<float>((i % 4) * 30.25)});
    }
    for (int i = 0; i < parking_count; ++i) {
        parkings.push_back({static_cast<float>(i * 30), 200, 15, parking_name_word(1, i + 1)});
        paths.push_back({2, i, i, 0});
    }
    // Chains neighbouring points, so n points give n - 1 paths; i % 3 stays within the three names
    // passed below.
    for (int i = 0; i + 1 < taxi_points; ++i) {
        paths.push_back({0, i, i + 1, i % 3});
    }
    // Index 27 gives WBBA; codes repeat after 17576 airports.
    const char icao[] = {'W', static_cast<char>('A' + index % 26),
                         static_cast<char>('A' + index / 26 % 26),
                         static_cast<char>('A' + index / 676 % 26), 0};
    return concat(
        {airport_header_record(latitude_raw(lat), angle_raw(lon), 10), icao_record(icao),
         runway_record({latitude_raw(lat), angle_raw(lon), 10, angle_raw(93), 8000, 150, 0, 9}),
         ils_record({angle_raw(93), frequency_word(110.3)}),
         runway_record(
             {latitude_raw(lat + 0.01), angle_raw(lon), 10, angle_raw(181.5), 6000, 100, 1, 18}),
         com_record(frequency_word(118.7), 6), com_record(frequency_word(121.9), 5),
         com_record(frequency_word(127.05), 1),
         taxiway_group_record({point_block(points), parking_block(parkings), path_block(paths),
                               names_block({"A", "B", "C"})})});
}

void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace velquist::bench
