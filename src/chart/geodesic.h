// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace velquist::scan {
struct MagVarGrid;
}

namespace velquist::chart {

struct LatLon {
    double lat = 0;
    double lon = 0;

    bool operator==(const LatLon&) const = default;
};

// Great-circle distance in feet (6080 to the nautical mile), 0..32767: longer distances are
// reported as 32767.
std::int16_t distance_feet(double lat1, double lon1, double lat2, double lon2);

// Initial great-circle course from point 1 to point 2, whole degrees 0..359 (truncated).
std::int16_t true_course(double lat1, double lon1, double lat2, double lon2);

// The point `distance_ft` feet from (lat, lon) along the true `course`, each coordinate rounded
// to 5 decimals; a negative distance counts as 0.
LatLon offset_position_feet(double lat, double lon, std::int16_t course, std::int16_t distance_ft);

// A magnetic whole-degree heading made true at (lat, lon): the heading plus the variation there.
std::int16_t true_heading(std::int16_t heading, double lat, double lon,
                          const scan::MagVarGrid& grid);

// The radius of a gate or parking disc on a surface `width_px` wide.
std::int32_t parking_radius(std::int32_t width_px);

} // namespace velquist::chart
