// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/geodesic.h"

#include "base/rounding.h"
#include "geo/angles.h"
#include "scan/magvar_grid.h"

#include <cmath>

namespace velquist::chart {

static constexpr double max_distance_ft = 32767;
static constexpr double feet_per_nautical_mile = 6080;

static double radians(double degrees) {
    return degrees * geo::pi / 180;
}
static double degrees(double radians) {
    return radians * 180 / geo::pi;
}

// Haversine while both differences stay under a radian (it keeps its digits over short
// distances, where the law of cosines loses them); the law of cosines beyond.
static double central_angle(double phi1, double lambda1, double phi2, double lambda2) {
    if (std::abs(phi1 - phi2) < 1 && std::abs(lambda2 - lambda1) < 1) {
        const double s_phi = std::sin((phi1 - phi2) / 2);
        const double s_lambda = std::sin((lambda1 - lambda2) / 2);
        return 2 * geo::arc_sine(std::sqrt(s_phi * s_phi +
                                           std::cos(phi1) * std::cos(phi2) * s_lambda * s_lambda));
    }
    return geo::arc_cosine(std::sin(phi1) * std::sin(phi2) +
                           std::cos(phi1) * std::cos(phi2) * std::cos(lambda1 - lambda2));
}

std::int16_t distance_feet(double lat1, double lon1, double lat2, double lon2) {
    const double d = central_angle(radians(lat1), radians(lon1), radians(lat2), radians(lon2));
    const double nautical_miles = base::round_half_even(d * 10800 / geo::pi, 5);
    double feet = base::round_half_even(nautical_miles * feet_per_nautical_mile, 5);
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
    const double a = geo::arc_cosine((std::sin(phi2) - std::sin(phi1) * std::cos(d)) /
                                     (std::sin(d) * std::cos(phi1)));
    const double tc = std::sin(lambda2 - lambda1) > 0 ? a : geo::two_pi - a;
    const double whole = std::trunc(degrees(tc));
    // A full turn is given as 0, and so is a course a damaged coordinate made non-finite.
    if (!(whole >= 0 && whole < 360)) {
        return 0;
    }
    return static_cast<std::int16_t>(whole);
}

LatLon offset_position_feet(double lat, double lon, std::int16_t course, std::int16_t distance_ft) {
    const double phi1 = radians(lat);
    // West-positive longitude, as the formula is written.
    const double lambda_w = -radians(lon);
    const double theta = radians(course);
    const double s = distance_ft < 0 ? 0.0 : static_cast<double>(distance_ft);
    const double d = (s / feet_per_nautical_mile) * (geo::pi / 10800);
    const double phi = geo::arc_sine(std::sin(phi1) * std::cos(d) +
                                     std::cos(phi1) * std::sin(d) * std::cos(theta));
    double lambda = lambda_w;
    if (std::cos(phi) != 0) {
        lambda =
            geo::angle_modulo(
                lambda_w - geo::arc_sine(std::sin(theta) * std::sin(d) / std::cos(phi)) + geo::pi,
                geo::two_pi) -
            geo::pi;
    }
    return {base::round_half_even(degrees(phi), 5), base::round_half_even(degrees(-lambda), 5)};
}

std::int16_t true_heading(std::int16_t heading, double lat, double lon,
                          const scan::MagVarGrid& grid) {
    return geo::normalize_heading(heading + scan::magnetic_variation(grid, lat, lon));
}

std::int32_t parking_radius(std::int32_t width_px) {
    return base::to_i32(width_px / 100.0).value_or(0);
}

} // namespace velquist::chart
