// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/angles.h"

#include <cmath>

namespace velquist::geo {

// Supplies inverse sine and cosine through half-angle arctangents, and folds angles into one turn.
// NaN passes the range checks and comes out as NaN.
double arc_sine(double x) {
    if (x < -1.0 || x > 1.0) {
        return 0.0;
    }
    return 2.0 * std::atan(x / (1.0 + std::sqrt(1.0 - x * x)));
}

double arc_cosine(double x) {
    if (x < -1.0 || x > 1.0) {
        return 0.0;
    }
    // Split by sign to keep the divisor at least 1; the first form would divide by zero at -1.
    if (x >= 0.0) {
        return 2.0 * std::atan(std::sqrt((1.0 - x) / (1.0 + x)));
    }
    return pi - 2.0 * std::atan(std::sqrt((1.0 + x) / (1.0 - x)));
}

double angle_modulo(double y, double x) {
    double r = y - x * std::floor(y / x);
    if (r < 0.0) {
        r += x;
    }
    return r;
}

std::int16_t normalize_heading(std::int32_t heading) {
    // Bounded however far out the input lies: the remainder lands within one turn first.
    std::int32_t h = heading % 360;
    // The remainder keeps the input's sign: 720 becomes 360, 450 becomes 90, -90 becomes 270 and
    // -360 becomes 0.
    if (heading > 360 && h == 0) {
        h = 360;
    }
    if (h < 0) {
        h += 360;
    }
    if (heading >= 0 && heading <= 360) {
        h = heading;
    }
    return static_cast<std::int16_t>(h);
}

} // namespace velquist::geo
