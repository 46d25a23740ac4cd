// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settings_record.h"

namespace velquist::chart {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

// The settings still hold the geometry a first run writes: the chart window has never been
// placed by the user.
bool holds_first_run_geometry(const settings::SettingsRecord& settings);

// Where a chart window that was never placed opens: two thirds of the available screen each way,
// centred on it, instead of the small window the first-run geometry gives.
ScreenRect first_chart_window(const ScreenRect& available);

} // namespace velquist::chart
