// SPDX-License-Identifier: GPL-3.0-or-later
#include "null_canvas.h"

#include <benchmark/benchmark.h>

namespace velquist::bench {

// Hands an argument of each call to the benchmark library, so the compiler cannot drop the
// caller's work of computing it as unused.
void NullCanvas::draw_line(int x1, int, int, int) {
    benchmark::DoNotOptimize(x1);
}

void NullCanvas::draw_ellipse(int left, int, int, int, std::optional<platform::Rgb>) {
    benchmark::DoNotOptimize(left);
}

void NullCanvas::draw_text(int x, int, std::string_view text) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(text.data());
}

} // namespace velquist::bench
