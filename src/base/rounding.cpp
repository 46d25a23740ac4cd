// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/rounding.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace velquist::base {

// rint rounds in the current mode, which the program never changes from round-to-nearest-even,
// and costs far less than a floor and a comparison; a zero keeps the sign the floor gave it
// (negative only for -0.0 itself), so the stored bytes stay what they were.
double round_half_even(double value) {
    const double rounded = std::rint(value);
    if (rounded == 0.0) {
        return value == 0.0 ? value : 0.0;
    }
    return rounded;
}

// Every power of ten up to 1e22 is a double exactly, so the table holds what pow gives for them
// without its cost per call.
static double power_of_ten(int decimals) {
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals >= 0 && decimals < static_cast<int>(std::size(exact))) {
        return exact[decimals];
    }
    return std::pow(10.0, decimals);
}

double round_half_even(double value, int decimals) {
    const double scale = power_of_ten(decimals);
    return round_half_even(value * scale) / scale;
}

template <typename Int> static std::optional<Int> to_int(double value) {
    const double rounded = round_half_even(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<Int>::min() ||
        rounded > std::numeric_limits<Int>::max()) {
        return std::nullopt;
    }
    return static_cast<Int>(rounded);
}

std::optional<std::int16_t> to_i16(double value) {
    return to_int<std::int16_t>(value);
}
std::optional<std::int32_t> to_i32(double value) {
    return to_int<std::int32_t>(value);
}

} // namespace velquist::base
