// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velquist::platform {

// Windows are placed and sized in twips (1/1440 inch); at 96 dots per inch that is 15 twips a
// pixel. Conversions round half to even.
int twips_to_pixels(int twips, double dots_per_inch);
int pixels_to_twips(int pixels, double dots_per_inch);

} // namespace velquist::platform
