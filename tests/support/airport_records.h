// SPDX-License-Identifier: GPL-3.0-or-later
// Airport records built in code, as the database stores them.
#pragma once

#include "airportdb/airport_record.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velquist::testing {

// A record with its identifier, name and latitude alone.
inline airportdb::AirportRecord named_airport(std::string icao, std::string name,
                                              double latitude = 0) {
    // Only the identifier, name and latitude are set here. Every other field, longitude and the
    // lists included, keeps what a default-constructed AirportRecord holds.
    airportdb::AirportRecord record;
    record.icao = std::move(icao);
    record.name = std::move(name);
    record.latitude = latitude;
    return record;
}

// Seattle-Tacoma with a frequency for every service, each different, so that a text that swaps two
// of them shows it.
inline airportdb::AirportRecord seattle_with_frequencies() {
    airportdb::AirportRecord a;
    a.name = "Seattle Tacoma Intl";
    a.icao = "KSEA";
    a.freq_clearance = "128.0";
    a.freq_ground = "121.7";
    a.freq_tower = "119.9";
    a.freq_departure = "120.4";
    a.freq_approach = "119.2";
    a.freq_center = "125.6";
    a.freq_atis = "118.0";
    return a;
}

// Builds an AirportRecord the way the database stores one, counts matching the lists.
class AirportBuilder {
public:
    // These defaults let a test build an airport without giving it a place or a name. at() and
    // named() overwrite them, so the last call wins.
    AirportBuilder() {
        m_record.name = "Test Field";
        m_record.icao = "LSTF";
        m_record.latitude = 47.0;
        m_record.longitude = 8.0;
    }

    AirportBuilder& at(double lat, double lon) {
        m_record.latitude = lat;
        m_record.longitude = lon;
        return *this;
    }
    AirportBuilder& named(std::string icao, std::string name) {
        m_record.icao = std::move(icao);
        m_record.name = std::move(name);
        return *this;
    }
    AirportBuilder& point(double lat, double lon) {
        // Entries keep call order: the first point() lands at index 0 and the second at index 1.
        push(m_record.taxi_points, m_record.taxi_point_count, {0, lat, lon});
        return *this;
    }
    AirportBuilder& parking(std::string label, double lat, double lon) {
        push(m_record.parkings, m_record.parking_count, {std::move(label), lat, lon, 0});
        return *this;
    }
    AirportBuilder& path(std::int32_t kind, std::int32_t start, std::int32_t end,
                         std::string name = "") {
        // The numbers are stored as given. Nothing checks start and end against the points added
        // so far.
        push(m_record.taxi_paths, m_record.taxi_path_count, {kind, start, end, std::move(name)});
        return *this;
    }
    AirportBuilder& runway(airportdb::RunwayEntry entry) {
        push(m_record.runways, m_record.runway_count, std::move(entry));
        return *this;
    }

    // The database keeps one empty runway behind the counted ones.
    airportdb::AirportRecord build() const {
        // Works on a copy, so the builder stays unchanged. Calling build() twice gives two equal
        // records instead of piling up empty runways.
        airportdb::AirportRecord record = m_record;
        // An airport that never had runway() called gets no spare entry, and its list stays
        // unmarked.
        if (record.runways.present) {
            // runway_count is left alone on purpose: after one runway() call the count is 1 while
            // elements holds 2. Code that walks elements by its size also meets the blank one.
            record.runways.elements.emplace_back();
        }
        return record;
    }

private:
    // Shared by all four lists. The first push marks the list as present, and the count is taken
    // from the list's size afterwards, so the two agree after every call.
    template <typename T>
    static void push(airportdb::StoredList<T>& list, std::int32_t& count, T element) {
        list.present = true;
        list.elements.push_back(std::move(element));
        count = static_cast<std::int32_t>(list.elements.size());
    }

    airportdb::AirportRecord m_record;
};

// Each end has its own designator, position, heading and ILS frequency. For "09", "27" with
// headings 92 and 272, the first position goes to end1 and 92 to mag_heading, while the ILS
// frequencies stay empty unless given.
inline airportdb::RunwayEntry runway(std::string designator, std::string recip, double lat1,
                                     double lon1, double lat2, double lon2, std::int16_t heading,
                                     std::int16_t heading_recip, std::string ils = "",
                                     std::string ils_recip = "") {
    airportdb::RunwayEntry r;
    r.designator = std::move(designator);
    r.designator_recip = std::move(recip);
    r.end1_lat = lat1;
    r.end1_lon = lon1;
    r.end2_lat = lat2;
    r.end2_lon = lon2;
    r.mag_heading = heading;
    r.mag_heading_recip = heading_recip;
    r.ils_freq = std::move(ils);
    r.ils_freq_recip = std::move(ils_recip);
    return r;
}

} // namespace velquist::testing
