// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_view.h"
#include "settings/display_options.h"
#include "settings/settings_record.h"
#include "support/airport_records.h"

#include <cstdint>

namespace velquist::testing {

// A square box of 0.02 degrees around (47, 8) on 1000 x 1000 pixels: one pixel is 0.00002
// degrees, so positions read back easily.
inline chart::ChartView square_view(std::int16_t zoom_rate) {
    chart::ChartView view;
    view.view_left = 7.99;
    view.view_right = 8.01;
    view.view_top = 47.01;
    view.view_bottom = 46.99;
    view.view_width_px = 1000;
    view.view_height_px = 1000;
    view.zoom_rate = zoom_rate;
    return view;
}

inline settings::DisplayOptions all_options() {
    settings::DisplayOptions o;
    for (std::int16_t* flag :
         {&o.follow_aircraft, &o.show_ils, &o.show_ils_freq, &o.show_taxiways, &o.show_taxiway_ids,
          &o.show_gates, &o.show_airport_name, &o.show_runway_ids, &o.show_runway_headings}) {
        *flag = settings::vb_true;
    }
    return o;
}

} // namespace velquist::testing
