// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/rounding.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace velquist::base {

double round_half_even(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double floor_value = std::floor(value);
    const double diff = value - floor_value;
    if (diff < 0.5) {
        return floor_value;
    }
    if (diff > 0.5) {
        return floor_value + 1.0;
    }
    return std::fmod(floor_value, 2.0) == 0.0 ? floor_value : floor_value + 1.0;
}

double round_half_even(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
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
