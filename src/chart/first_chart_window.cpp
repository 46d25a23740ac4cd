// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/first_chart_window.h"

namespace velquist::chart {

// Detects a chart window still at its first-run geometry, by comparing four settings with defaults
// built for the same fs_version, and computes a centred opening rectangle.
bool holds_first_run_geometry(const settings::SettingsRecord& settings) {
    const settings::SettingsRecord first = settings::default_settings("", settings.fs_version);
    return settings.chart_top == first.chart_top && settings.chart_left == first.chart_left &&
           settings.chart_height == first.chart_height && settings.chart_width == first.chart_width;
}

ScreenRect first_chart_window(const ScreenRect& available) {
    // Multiplying first delays truncation: 1000 gives 666, leaving a margin of 167.
    const int width = available.width * 2 / 3;
    const int height = available.height * 2 / 3;
    return {available.left + (available.width - width) / 2,
            available.top + (available.height - height) / 2, width, height};
}

} // namespace velquist::chart
