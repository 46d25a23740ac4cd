// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace velquist::session {

// The scan's progress bar: value, minimum and maximum as the bar takes them. Its scale holds the
// counted files and one step more, so the files handled are the value and those counted the
// maximum less one.
struct ScanProgress {
    float value = 0;
    float minimum = 0;
    float maximum = 1;

    bool operator==(const ScanProgress&) const = default;
};

// "N of M files": the files handled and the files counted.
std::string progress_text(const ScanProgress& progress);

// How many of a bar's `width` pixels the value fills; only a change of it, or of the text's total,
// needs the bar painted again.
int filled_width(const ScanProgress& progress, int width);

} // namespace velquist::session
