// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::airportdb {

// One airport as world_airports.dat stores it, as the picker loads it and as the chart draws it.
// Texts are Windows-1252 bytes. Each list remembers whether it was stored at all (a stored list
// with no elements differs from an absent one in its bytes); `runways`, when present, holds one
// empty element behind the `runway_count` runways.

struct RunwayEntry {
    std::string designator;
    std::string designator_recip;
    double end1_lat = 0;
    double end1_lon = 0;
    double end2_lat = 0;
    double end2_lon = 0;
    std::int32_t elevation_ft = 0;
    std::int16_t mag_heading = 0;
    std::int16_t mag_heading_recip = 0;
    std::int32_t length_raw = 0;
    std::int32_t width_raw = 0;
    std::string ils_freq;
    std::string ils_freq_recip;

    bool operator==(const RunwayEntry&) const = default;
};

struct TaxiwayPoint {
    std::int32_t point_kind = 0;
    double lat = 0;
    double lon = 0;

    bool operator==(const TaxiwayPoint&) const = default;
};

struct ParkingEntry {
    std::string label;
    double lat = 0;
    double lon = 0;
    std::int32_t radius_ft = 0;

    bool operator==(const ParkingEntry&) const = default;
};

// What a taxiway path leads along. Its start is a taxiway point; its end a taxiway point, or for a
// parking path a parking spot.
enum class TaxiwayPathKind : std::int32_t { Taxiway = 0, Runway = 1, Parking = 2 };

struct TaxiwayPath {
    // The stored word, any value kept as read: a kind not listed is simply not drawn.
    std::int32_t path_kind = 0;
    std::int32_t start_point = 0;
    std::int32_t end_point = 0;
    std::string name;

    bool is(TaxiwayPathKind kind) const { return path_kind == static_cast<std::int32_t>(kind); }
    bool operator==(const TaxiwayPath&) const = default;
};

// A stored list: absent (dimension count 0) or present with its lower bound and elements.
template <typename T> struct StoredList {
    bool present = false;
    std::int32_t lower_bound = 0;
    std::vector<T> elements;

    bool operator==(const StoredList&) const = default;
};

struct AirportRecord {
    std::string name;
    std::string icao;
    std::int32_t next_pos = 0;
    double latitude = 0;
    double longitude = 0;
    std::int32_t elevation_ft = 0;
    std::string freq_clearance;
    std::string freq_ground;
    std::string freq_tower;
    std::string freq_departure;
    std::string freq_approach;
    std::string freq_center;
    std::string freq_atis;
    StoredList<RunwayEntry> runways;
    std::int32_t runway_count = 0;
    StoredList<TaxiwayPoint> taxi_points;
    std::int32_t taxi_point_count = 0;
    StoredList<ParkingEntry> parkings;
    std::int32_t parking_count = 0;
    StoredList<TaxiwayPath> taxi_paths;
    std::int32_t taxi_path_count = 0;

    bool operator==(const AirportRecord&) const = default;
};

// icao + " - " + name: the line the picker lists and matches, and the tools print.
inline std::string line_text(std::string_view icao, std::string_view name) {
    std::string line(icao);
    line += " - ";
    line += name;
    return line;
}

inline std::string line_text(const AirportRecord& record) {
    return line_text(record.icao, record.name);
}

} // namespace velquist::airportdb
