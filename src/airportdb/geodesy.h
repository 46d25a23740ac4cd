// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velquist::airportdb {

struct LatLon {
    double lat = 0;
    double lon = 0;

    bool operator==(const LatLon&) const = default;
};

// The point reached from (lat, lon) by travelling |distance| metres on the great circle that
// leaves at `course` degrees (0 north, 90 east), one nautical mile being one minute of arc; both
// results rounded to 6 decimals, halves to even.
LatLon offset_position(double lat, double lon, double course, double distance);

} // namespace velquist::airportdb
