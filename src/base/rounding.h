// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace velquist::base {

// Every real-to-integer conversion of the program rounds halves to the even neighbour.
double round_half_even(double value);

// Rounds to `decimals` places, halves to even (the decimal value is scaled first).
double round_half_even(double value, int decimals);

// Rounds half to even and checks the result fits the target width; nullopt when it does not,
// so callers treat an overflow as the failure it is instead of relying on undefined behaviour.
std::optional<std::int16_t> to_i16(double value);
std::optional<std::int32_t> to_i32(double value);

} // namespace velquist::base
