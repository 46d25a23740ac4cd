// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace velquist::geo {

struct LatLon {
    double lat = 0;
    double lon = 0;

    bool operator==(const LatLon&) const = default;
};

// Two families of great-circle helpers live here because their results are stored or drawn and
// must stay as they have always been: the decoder works in metres with 1852 to the nautical mile
// and 6 decimals, the chart in whole feet with 6080 to the nautical mile and 5 decimals.

// The point reached from (lat, lon) by travelling |distance| metres on the great circle that
// leaves at `course` degrees (0 north, 90 east); both results rounded to 6 decimals, halves to
// even.
LatLon offset_position(double lat, double lon, double course, double distance);

// offset_position from one point along the four compass courses, each giving only the coordinate
// that such a move changes. What depends on the point alone is worked out once, for the many
// taxiway points that count from one reference: the results are offset_position's, bit for bit.
class CompassOffsets {
public:
    CompassOffsets(double lat, double lon);

    // The latitude `distance` metres north (positive) or south (negative); the point's own when
    // the distance is 0 (or not a number).
    double latitude(double distance) const;
    // The longitude `distance` metres east (positive) or west (negative); likewise.
    double longitude(double distance) const;

    struct Start {
        double sin_phi = 0;
        double cos_phi = 0;
        double lambda_w = 0; // radians, west-positive
    };
    struct Course {
        double sin = 0;
        double cos = 0;
    };
    // The eastward turn of a short leg as a series in its metres (degrees_1 m + degrees_3 m^3 +
    // degrees_5 m^5), believed up to max_metres_squared; 0 when the point has no closed form.
    struct ShortLeg {
        double max_metres_squared = 0;
        double degrees_1 = 0;
        double degrees_3 = 0;
        double degrees_5 = 0;
    };

private:
    LatLon m_point;
    double m_phi; // radians
    Start m_start;
    // Far enough from the poles for the closed forms.
    bool m_closed_form;
    ShortLeg m_short_leg;
};

// Great-circle distance in feet, 0..32767: longer distances are reported as 32767.
std::int16_t distance_feet(double lat1, double lon1, double lat2, double lon2);

// Initial great-circle course from point 1 to point 2, whole degrees 0..359 (truncated).
std::int16_t true_course(double lat1, double lon1, double lat2, double lon2);

// The point `distance_ft` feet from (lat, lon) along the true `course`, each coordinate rounded
// to 5 decimals; a negative distance counts as 0.
LatLon offset_position_feet(double lat, double lon, std::int16_t course, std::int16_t distance_ft);

} // namespace velquist::geo
