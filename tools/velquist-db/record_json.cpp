// SPDX-License-Identifier: GPL-3.0-or-later
#include "velquist-db/record_json.h"

#include "platform/ansi_text.h"

namespace velquist::tools {

namespace {

using nlohmann::ordered_json;
using platform::cp1252_to_utf8;

// Turns a decoded airport record into a JSON object. record_json builds the outer object and hands
// its four lists to list_json, which converts each element with the to_json overload for its type.
// The JSON type is the ordered one, so the order of the initializer lines is the order of the keys
// in the result.
ordered_json to_json(const airportdb::RunwayEntry& r) {
    return {{"designator", cp1252_to_utf8(r.designator)},
            {"designator_recip", cp1252_to_utf8(r.designator_recip)},
            {"end1_lat", r.end1_lat},
            {"end1_lon", r.end1_lon},
            {"end2_lat", r.end2_lat},
            {"end2_lon", r.end2_lon},
            {"elevation_ft", r.elevation_ft},
            {"mag_heading", r.mag_heading},
            {"mag_heading_recip", r.mag_heading_recip},
            {"length_raw", r.length_raw},
            {"width_raw", r.width_raw},
            {"ils_freq", cp1252_to_utf8(r.ils_freq)},
            {"ils_freq_recip", cp1252_to_utf8(r.ils_freq_recip)}};
}

ordered_json to_json(const airportdb::TaxiwayPoint& p) {
    // Each inner pair starts with a string, which is what makes nlohmann build an object from the
    // braces; an entry without a string key would turn the whole value into an array.
    return {{"point_kind", p.point_kind}, {"lat", p.lat}, {"lon", p.lon}};
}

ordered_json to_json(const airportdb::ParkingEntry& p) {
    return {{"label", cp1252_to_utf8(p.label)},
            {"lat", p.lat},
            {"lon", p.lon},
            {"radius_ft", p.radius_ft}};
}

ordered_json to_json(const airportdb::TaxiwayPath& p) {
    return {{"path_kind", p.path_kind},
            {"start_point", p.start_point},
            {"end_point", p.end_point},
            {"name", cp1252_to_utf8(p.name)}};
}

// The to_json overload for a new element type has to stand above this template: the element types
// belong to another namespace, so one declared below would not be found.
template <typename T> ordered_json list_json(const airportdb::StoredList<T>& list) {
    if (!list.present) {
        return nullptr;
    }
    // A default-constructed value would be null, so a list that is present but has no elements
    // needs this to come out as [].
    ordered_json elements = ordered_json::array();
    for (const T& element : list.elements) {
        elements.push_back(to_json(element));
    }
    return elements;
}

} // namespace

// The counts are the record's own fields, not the lengths of the arrays beside them, so a
// difference between the two stays visible.
ordered_json record_json(const airportdb::AirportRecord& r) {
    return {{"name", cp1252_to_utf8(r.name)},
            {"icao", cp1252_to_utf8(r.icao)},
            {"next_pos", r.next_pos},
            {"latitude", r.latitude},
            {"longitude", r.longitude},
            {"elevation_ft", r.elevation_ft},
            {"freq_clearance", cp1252_to_utf8(r.freq_clearance)},
            {"freq_ground", cp1252_to_utf8(r.freq_ground)},
            {"freq_tower", cp1252_to_utf8(r.freq_tower)},
            {"freq_departure", cp1252_to_utf8(r.freq_departure)},
            {"freq_approach", cp1252_to_utf8(r.freq_approach)},
            {"freq_center", cp1252_to_utf8(r.freq_center)},
            {"freq_atis", cp1252_to_utf8(r.freq_atis)},
            {"runways", list_json(r.runways)},
            {"runway_count", r.runway_count},
            {"taxi_points", list_json(r.taxi_points)},
            {"taxi_point_count", r.taxi_point_count},
            {"parkings", list_json(r.parkings)},
            {"parking_count", r.parking_count},
            {"taxi_paths", list_json(r.taxi_paths)},
            {"taxi_path_count", r.taxi_path_count}};
}

} // namespace velquist::tools
