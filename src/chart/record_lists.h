// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "geo/great_circle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace velquist::chart {

// The usable part of a record's list: no further than its count, and no further than what was
// stored, so a damaged record draws what it can.
template <typename T> std::size_t usable(const airportdb::StoredList<T>& list, std::int32_t count) {
    return count <= 0 ? 0 : std::min(list.elements.size(), static_cast<std::size_t>(count));
}

template <typename T>
const T* element_at(const airportdb::StoredList<T>& list, std::int32_t count,
                    std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= usable(list, count)) {
        return nullptr;
    }
    return &list.elements[static_cast<std::size_t>(position)];
}

// A drawn taxiway path's two ends: from its start point to its end point, or for a parking path
// to its parking spot. Nothing for a kind that is not drawn or an end outside its list.
inline std::optional<std::pair<geo::LatLon, geo::LatLon>>
path_end_points(const airportdb::AirportRecord& airport, const airportdb::TaxiwayPath& path) {
    using airportdb::TaxiwayPathKind;
    const bool to_parking = path.is(TaxiwayPathKind::Parking);
    if (!path.is(TaxiwayPathKind::Taxiway) && !path.is(TaxiwayPathKind::Runway) && !to_parking) {
        return std::nullopt;
    }
    const auto* start = element_at(airport.taxi_points, airport.taxi_point_count, path.start_point);
    if (start == nullptr) {
        return std::nullopt;
    }
    if (to_parking) {
        const auto* end = element_at(airport.parkings, airport.parking_count, path.end_point);
        return end ? std::optional(std::pair(geo::LatLon{start->lat, start->lon},
                                             geo::LatLon{end->lat, end->lon}))
                   : std::nullopt;
    }
    const auto* end = element_at(airport.taxi_points, airport.taxi_point_count, path.end_point);
    return end ? std::optional(std::pair(geo::LatLon{start->lat, start->lon},
                                         geo::LatLon{end->lat, end->lon}))
               : std::nullopt;
}

} // namespace velquist::chart
