// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/twips.h"

#include "base/rounding.h"

namespace velquist::platform {

// Scales between twips and pixels in double arithmetic; a result for which base::to_i32 gives no
// value becomes 0.
static constexpr double twips_per_inch = 1440.0;

int twips_to_pixels(int twips, double dots_per_inch) {
    return base::to_i32(twips * dots_per_inch / twips_per_inch).value_or(0);
}

int pixels_to_twips(int pixels, double dots_per_inch) {
    // Keeps zero out of the divisor; a negative resolution also gives 0.
    if (dots_per_inch <= 0) {
        return 0;
    }
    return base::to_i32(pixels * twips_per_inch / dots_per_inch).value_or(0);
}

} // namespace velquist::platform
