// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/geodesy.h"

#include "base/rounding.h"
#include "geo/angles.h"

#include <cmath>

namespace velquist::airportdb {

using geo::pi;

// Applies the great-circle direct formula on a sphere, working in radians and converting back to
// degrees at the end.
LatLon offset_position(double lat, double lon, double course, double distance) {
    // West is positive inside the formula.
    const double phi1 = lat * pi / 180;
    const double lambda1 = -lon * pi / 180;
    // Metres to nautical miles to radians: 1852 m is one minute of arc, pi / 10800.
    const double d = (std::abs(distance) / 1852) * pi / 10800;
    const double tc = course * pi / 180;
    const double phi =
        geo::arc_sine(std::sin(phi1) * std::cos(d) + std::cos(phi1) * std::sin(d) * std::cos(tc));
    double lambda = lambda1;
    // At a pole the division would be by zero, so the starting longitude is kept.
    if (std::cos(phi) != 0) {
        lambda = geo::angle_modulo(
                     lambda1 - geo::arc_sine(std::sin(tc) * std::sin(d) / std::cos(phi)) + pi,
                     geo::two_pi) -
                 pi;
    }
    return {base::round_half_even(phi * 180 / pi, 6), base::round_half_even(-lambda * 180 / pi, 6)};
}

} // namespace velquist::airportdb
