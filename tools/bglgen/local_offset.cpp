// SPDX-License-Identifier: GPL-3.0-or-later
#include "bglgen/local_offset.h"

#include "geo/angles.h"

#include <cmath>

namespace velquist::bglgen {

using geo::pi;

LocalOffset local_offset(double ref_lat, double ref_lon, double lat, double lon) {
    constexpr double metres_per_radian = 10800 / pi * 1852;
    double east = lon - ref_lon;
    if (east > 180) {
        east -= 360;
    } else if (east < -180) {
        east += 360;
    }
    // Leaving (phi1, lambda1) at 90 degrees over an arc d reaches a longitude sin d / cos phi
    // further on, phi being asin(sin phi1 cos d); solved for sin d.
    const double phi1 = ref_lat * pi / 180;
    const double s = std::sin(std::abs(east) * pi / 180);
    const double sin_d =
        s * std::cos(phi1) / std::sqrt(1 - s * s * std::sin(phi1) * std::sin(phi1));
    const double d = geo::arc_sine(sin_d);
    return {std::copysign(d * metres_per_radian, east), (lat - ref_lat) * 60 * 1852};
}

} // namespace velquist::bglgen
