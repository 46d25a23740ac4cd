// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/great_circle.h"

#include "base/rounding.h"
#include "base/units.h"
#include "geo/angles.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velquist::geo {

namespace {

constexpr double max_distance_ft = 32767;

double radians(double degrees) {
    return degrees * pi / 180;
}
double degrees(double radians) {
    return radians * 180 / pi;
}

using Start = CompassOffsets::Start;
using Course = CompassOffsets::Course;

Start start_at(double phi1, double lambda_w) {
    return {std::sin(phi1), std::cos(phi1), lambda_w};
}

Course course_of(double course) {
    return {std::sin(course), std::cos(course)};
}

// The sine and cosine of a leg's central angle, worked out once for both coordinates of its end.
struct Leg {
    double sin_d = 0;
    double cos_d = 0;
};

Leg leg_of(double d) {
    return {std::sin(d), std::cos(d)};
}

// The end of a great-circle leg in radians, longitude west-positive as the formula is written.
// Both offsets share it; each computes its own central angle `d`, since the order of their
// arithmetic differs in the last bit. The latitude alone is travel_latitude's.
double travel_latitude(const Start& start, const Course& course, const Leg& leg) {
    return arc_sine(start.sin_phi * leg.cos_d + start.cos_phi * leg.sin_d * course.cos);
}

double travel_longitude(const Start& start, const Course& course, const Leg& leg, double phi) {
    const double cos_phi = std::cos(phi);
    if (cos_phi == 0) {
        return start.lambda_w;
    }
    return angle_modulo(start.lambda_w - arc_sine(course.sin * leg.sin_d / cos_phi) + pi, two_pi) -
           pi;
}

LatLon travel(const Start& start, const Course& course, double d) {
    const Leg leg = leg_of(d);
    const double phi = travel_latitude(start, course, leg);
    return {phi, travel_longitude(start, course, leg, phi)};
}

double central_angle_metres(double distance) {
    return (std::abs(distance) / base::metres_per_nautical_mile) * pi / base::minutes_per_radian_pi;
}

// The compass courses as offset_position turns them into radians.
const Course north = course_of(0 * pi / 180);
const Course east = course_of(90 * pi / 180);
const Course south = course_of(180 * pi / 180);
const Course west = course_of(270 * pi / 180);

// Haversine while both differences stay under a radian (it keeps its digits over short
// distances, where the law of cosines loses them); the law of cosines beyond.
double central_angle(double phi1, double lambda1, double phi2, double lambda2) {
    if (std::abs(phi1 - phi2) < 1 && std::abs(lambda2 - lambda1) < 1) {
        const double s_phi = std::sin((phi1 - phi2) / 2);
        const double s_lambda = std::sin((lambda1 - lambda2) / 2);
        return 2 * arc_sine(std::sqrt(s_phi * s_phi +
                                      std::cos(phi1) * std::cos(phi2) * s_lambda * s_lambda));
    }
    return arc_cosine(std::sin(phi1) * std::sin(phi2) +
                      std::cos(phi1) * std::cos(phi2) * std::cos(lambda1 - lambda2));
}

// The compass offsets take a closed form where it stores the same value as the great-circle
// steps: north and south, the latitude is phi1 +- d; east and west, the longitude is the start's
// plus asin(sin d / cos phi) with cos phi from one square root, or for a short leg that turn's
// series (below), whose terms left out are negligible. These are the exact answer of the formula,
// which the steps reach through more roundings. Away from the poles (where asin is ill
// conditioned), for legs under 0.01 radian (64 km) and away from the date line (where the steps
// wrap), the two differ by less than 1e-6 of the sixth decimal, so any value that lies farther
// than 1e-4 of it from a half-way point rounds the same either way. Nearer a half-way point, and
// at a result that rounds to zero (whose sign the steps decide), the steps themselves decide.
constexpr double closed_form_max_latitude = 85;
constexpr double closed_form_max_angle = 0.01;
constexpr double closed_form_max_longitude = 179.9;
constexpr double stored_decimals_scale = 1e6;
constexpr double half_way_guard = 1e-4;

// The closed form's sine, cosine and arc sine of small angles as their Taylor series: below 0.01
// the terms left out are under 1e-20 of the value, so each is as near the exact value as the
// library's (a few units of the last place, a ten-billionth of the guard above), for a fraction
// of its time.
constexpr double small_arc_sine_max = 0.01;

struct SmallLeg {
    double sin_d;
    double cos_d;
};

SmallLeg small_leg_of(double d) {
    const double d2 = d * d;
    return {d + d * d2 * (-1.0 / 6 + d2 * (1.0 / 120 + d2 * (-1.0 / 5040))),
            1 + d2 * (-1.0 / 2 + d2 * (1.0 / 24 + d2 * (-1.0 / 720 + d2 * (1.0 / 40320))))};
}

// The closed forms multiply by these where the steps divide: the products differ from the
// quotients in the last place at most, as far inside the guard as the series.
constexpr double radians_per_metre =
    pi / base::minutes_per_radian_pi / base::metres_per_nautical_mile;
constexpr double degrees_per_radian = 180 / pi;

// For |x| <= small_arc_sine_max.
double small_arc_sine(double x) {
    const double x2 = x * x;
    return x + x * x2 *
                   (1.0 / 6 +
                    x2 * (3.0 / 40 + x2 * (5.0 / 112 + x2 * (35.0 / 1152 + x2 * (63.0 / 2816)))));
}

// The value rounded to the stored decimals when it lies clear of a half-way point (and of zero);
// nullopt where the great-circle steps must decide. The nearest whole number of units is the
// rounding itself, so one rint both tests the distance to the half-way point and rounds.
std::optional<double> rounded_clear_of_half_way(double degrees) {
    const double scaled = degrees * stored_decimals_scale;
    const double whole = std::rint(scaled);
    if (std::abs(scaled - whole) < 0.5 - half_way_guard && std::abs(scaled) > 1) {
        return whole / stored_decimals_scale;
    }
    return std::nullopt;
}

// Eastward along a great circle from latitude phi, a leg d turns the longitude by
// atan(tan d / cos phi): with k = 1 / cos phi and t^2 = tan^2 phi = k^2 - 1, its series is
//   k d - k t^2 d^3 / 3 + k t^2 (3 t^2 + 1) d^5 / 15 - k t^2 (45 k^4 - 60 k^2 + 17) d^7 / 315 ...
// The terms up to d^5 are kept while k d <= short_leg_max_turn: the first left out is then under
// (k d)^6 / 7 of the turn, 1.4e-16 of it, far inside the half-way guard.
constexpr double short_leg_max_turn = 3.2e-3;

// The series' coefficients for metres rather than radians, in degrees.
CompassOffsets::ShortLeg short_leg_of(const Start& start) {
    const double k = 1 / start.cos_phi;
    const double t2 = start.sin_phi * start.sin_phi * k * k;
    const double r = radians_per_metre;
    const double max_metres = short_leg_max_turn / (k * r);
    return {max_metres * max_metres, k * r * degrees_per_radian,
            -k * t2 / 3 * r * r * r * degrees_per_radian,
            k * t2 * (3 * t2 + 1) / 15 * r * r * r * r * r * degrees_per_radian};
}

} // namespace

LatLon offset_position(double lat, double lon, double course, double distance) {
    const LatLon end = travel(start_at(lat * pi / 180, -lon * pi / 180),
                              course_of(course * pi / 180), central_angle_metres(distance));
    return {base::round_half_even(end.lat * 180 / pi, 6),
            base::round_half_even(-end.lon * 180 / pi, 6)};
}

CompassOffsets::CompassOffsets(double lat, double lon)
    : m_point{lat, lon}
    , m_phi(lat * pi / 180)
    , m_start(start_at(m_phi, -lon * pi / 180))
    , m_closed_form(std::abs(lat) <= closed_form_max_latitude)
    , m_short_leg(m_closed_form ? short_leg_of(m_start) : ShortLeg{}) {}

// A distance neither above nor below 0 moves nothing, as in the decoder's reading of the offsets.
double CompassOffsets::latitude(double distance) const {
    if (!(distance > 0 || distance < 0)) {
        return m_point.lat;
    }
    const double near = std::abs(distance) * radians_per_metre;
    if (m_closed_form && near <= closed_form_max_angle) {
        const double phi = distance > 0 ? m_phi + near : m_phi - near;
        const double degrees = phi * degrees_per_radian;
        if (const auto rounded = rounded_clear_of_half_way(degrees)) {
            return *rounded;
        }
    }
    const double d = central_angle_metres(distance);
    const double phi = travel_latitude(m_start, distance > 0 ? north : south, leg_of(d));
    return base::round_half_even(phi * 180 / pi, 6);
}

double CompassOffsets::longitude(double distance) const {
    if (!(distance > 0 || distance < 0)) {
        return m_point.lon;
    }
    const double metres = std::abs(distance);
    const double near = metres * radians_per_metre;
    if (m_closed_form && near <= closed_form_max_angle) {
        double turn = 0;
        const double metres_squared = metres * metres;
        if (metres_squared <= m_short_leg.max_metres_squared) {
            turn = metres * (m_short_leg.degrees_1 +
                             metres_squared *
                                 (m_short_leg.degrees_3 + metres_squared * m_short_leg.degrees_5));
        } else {
            const SmallLeg small = small_leg_of(near);
            const double sin_phi = m_start.sin_phi * small.cos_d;
            const double x = small.sin_d / std::sqrt(1 - sin_phi * sin_phi);
            turn = (std::abs(x) <= small_arc_sine_max ? small_arc_sine(x) : std::asin(x)) *
                   degrees_per_radian;
        }
        const double degrees = distance > 0 ? m_point.lon + turn : m_point.lon - turn;
        if (std::abs(degrees) <= closed_form_max_longitude) {
            if (const auto rounded = rounded_clear_of_half_way(degrees)) {
                return *rounded;
            }
        }
    }
    const Leg leg = leg_of(central_angle_metres(distance));
    const Course& course = distance > 0 ? east : west;
    const double lambda =
        travel_longitude(m_start, course, leg, travel_latitude(m_start, course, leg));
    return base::round_half_even(-lambda * 180 / pi, 6);
}

std::int16_t distance_feet(double lat1, double lon1, double lat2, double lon2) {
    const double d = central_angle(radians(lat1), radians(lon1), radians(lat2), radians(lon2));
    const double nautical_miles = base::round_half_even(d * base::minutes_per_radian_pi / pi, 5);
    double feet = base::round_half_even(nautical_miles * base::feet_per_nautical_mile, 5);
    if (feet > max_distance_ft) {
        feet = max_distance_ft;
    }
    // A non-finite coordinate has no distance to speak of; it must not become a wild integer.
    return base::to_i16(feet).value_or(0);
}

std::int16_t true_course(double lat1, double lon1, double lat2, double lon2) {
    const double phi1 = radians(lat1);
    const double phi2 = radians(lat2);
    const double lambda1 = radians(lon1);
    const double lambda2 = radians(lon2);
    const double d = central_angle(phi1, lambda1, phi2, lambda2);
    if (d == 0 || !std::isfinite(d)) {
        return 0;
    }
    // Along a meridian the quotient is -1 or 1 in exact arithmetic and often rounds a step beyond;
    // arc_cosine would then give 0, turning a southward course north.
    const double a = arc_cosine(
        std::clamp((std::sin(phi2) - std::sin(phi1) * std::cos(d)) / (std::sin(d) * std::cos(phi1)),
                   -1.0, 1.0));
    const double tc = std::sin(lambda2 - lambda1) > 0 ? a : two_pi - a;
    const double whole = std::trunc(degrees(tc));
    // A full turn is given as 0, and so is a course a damaged coordinate made non-finite.
    if (!(whole >= 0 && whole < 360)) {
        return 0;
    }
    return static_cast<std::int16_t>(whole);
}

LatLon offset_position_feet(double lat, double lon, std::int16_t course, std::int16_t distance_ft) {
    const double s = distance_ft < 0 ? 0.0 : static_cast<double>(distance_ft);
    const double d = (s / base::feet_per_nautical_mile) * (pi / base::minutes_per_radian_pi);
    const LatLon end = travel(start_at(radians(lat), -radians(lon)), course_of(radians(course)), d);
    return {base::round_half_even(degrees(end.lat), 5),
            base::round_half_even(degrees(-end.lon), 5)};
}

} // namespace velquist::geo
