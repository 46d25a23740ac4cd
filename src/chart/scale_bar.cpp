// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/scale_bar.h"

#include "base/rounding.h"
#include "base/units.h"

#include <cmath>

namespace velquist::chart {

namespace {

// The round length nearest to `target` on a logarithmic scale, so 3 goes to 2 and 4 to 5.
double round_length(double target) {
    // The power of ten at or below the target: 100 for 300. Of 100, 200, 500 and 1000, 200 is then
    // nearest by ratio. The step of 10 is needed for targets such as 800, which go up to 1000.
    const double decade = std::pow(10.0, std::floor(std::log10(target)));
    double best = decade;
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (std::abs(std::log(step * decade / target)) < std::abs(std::log(best / target))) {
            best = step * decade;
        }
    }
    return best;
}

std::string whole(double value) {
    return std::to_string(static_cast<long long>(base::round_half_even(value)));
}

ScaleBarLength bar(double units_per_px, int target_px, double units_per_km,
                   const char* small_unit) {
    // Written as a negated comparison so that NaN is refused too; round_length needs a positive
    // target for its logarithm.
    if (!(units_per_px > 0) || !std::isfinite(units_per_px) || target_px <= 0) {
        return {};
    }
    const double length = round_length(units_per_px * target_px);
    // The bar is resized to fit the round length: at 7 units per pixel and a target of 100 pixels,
    // 700 becomes 500 and the bar 71 pixels.
    const double px = base::round_half_even(length / units_per_px);
    // Keeps the cast to int in range, and also stops a NaN left by an overflowing length.
    if (!(px < 1e6)) {
        return {};
    }
    ScaleBarLength result{static_cast<int>(px), whole(length) + " " + small_unit};
    // With 1000 units per km, 2000 reads "2 km" and 500 stays "500 m". Feet pass 0, which turns
    // this off.
    if (units_per_km > 0 && length >= units_per_km) {
        result.text = whole(length / units_per_km) + " km";
    }
    return result;
}

} // namespace

ScaleBarLength scale_bar_feet(double feet_per_px, int target_px) {
    return bar(feet_per_px, target_px, 0, "ft");
}

ScaleBarLength scale_bar_metres(double feet_per_px, int target_px) {
    // The scale is converted before rounding, so the metre bar gets its own round length instead
    // of a converted number of feet.
    return bar(feet_per_px * base::metres_per_foot, target_px, 1000, "m");
}

} // namespace velquist::chart
