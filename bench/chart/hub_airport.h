// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/chart_view.h"
#include "platform/canvas.h"
#include "settings/display_options.h"

namespace velquist::bench {

inline constexpr double hub_latitude = 47.4647;
inline constexpr double hub_longitude = 8.5492;

// A hub airport over the opening box: a grid of 80 x 70 taxiway points joined east-west (and
// every fourth column north-south), 500 gates with their lead-in paths and 12 runways with an
// ILS at both ends.
airportdb::AirportRecord hub_airport();

// The box the chart window opens with around the hub, on a 1920 x 1080 surface.
chart::ChartView hub_opening_view();

settings::DisplayOptions every_layer();

// Draws nothing, so that only the chart routines' own work is measured.
class NullCanvas final : public platform::Canvas {
public:
    void clear() override {}
    void set_line_colour(platform::Rgb) override {}
    void set_line_width(int) override {}
    void draw_line(int x1, int, int, int) override;
    void draw_ellipse(int left, int, int, int, std::optional<platform::Rgb>) override;
    void draw_rectangle(int, int, int, int) override {}
    void draw_text(int x, int, std::string_view text) override;
    int text_height() const override { return 13; }
};

} // namespace velquist::bench
