// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/scan_progress.h"

#include <algorithm>
#include <cmath>

namespace velquist::session {

std::string progress_text(const ScanProgress& progress) {
    const auto handled = static_cast<long>(std::lround(progress.value));
    // A maximum of 121 stands for 120 counted files; a maximum of 0 would give -1, which the text
    // shows as 0.
    const auto counted = static_cast<long>(std::lround(progress.maximum)) - 1;
    return std::to_string(handled) + " of " + std::to_string(std::max(counted, 0L)) + " files";
}

int filled_width(const ScanProgress& progress, int width) {
    const double span = static_cast<double>(progress.maximum) - progress.minimum;
    // Written as a negated test so that a NaN span ends here too, before the division.
    if (!(span > 0) || width <= 0) {
        return 0;
    }
    const double share = (static_cast<double>(progress.value) - progress.minimum) / span;
    // The cast drops the fraction: value 1 on a scale of 0 to 3 fills 33 of 100 pixels.
    return static_cast<int>(std::clamp(share, 0.0, 1.0) * width);
}

} // namespace velquist::session
