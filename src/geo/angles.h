// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace velquist::geo {

// The one value of pi every geodesic computation of the program uses, so that decoder and chart
// agree to the last digit.
inline constexpr double pi = 3.14159265358979;
inline constexpr double two_pi = 6.28318530717958;

// asin through atan; 0 (not an error) outside -1..1.
double arc_sine(double x);
// acos through atan; 0 (not an error) outside -1..1.
double arc_cosine(double x);
// y modulo x with a non-negative result for positive x.
double angle_modulo(double y, double x);

// Folds a whole-degree heading into 0..360: 360 is subtracted while above 360 and added while
// below 0, so 0 and 360 both stay as they are.
std::int16_t normalize_heading(std::int32_t heading);

} // namespace velquist::geo
