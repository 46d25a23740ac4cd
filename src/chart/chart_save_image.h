// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/chart_view.h"
#include "geo/magnetic_variation.h"
#include "settings/display_options.h"
#include "settings/preferences.h"

#include <QFont>

#include <string>
#include <string_view>

namespace velquist::chart {

inline constexpr std::int32_t saved_image_width_px = 800;
inline constexpr std::int32_t saved_image_height_px = 600;

struct SavedChartImage {
    std::string folder;
    std::string file_name; // chart_image_file_name
    std::string path;      // folder + "\" + file_name
    bool written = false;
};

// Writes the view's box, re-projected onto 800 x 600 pixels in the chosen style, as a JPEG picture
// into `folder` (the program folder), overwriting a file of the same name. The view itself is not
// changed.
[[nodiscard]] SavedChartImage
save_chart_image(const ChartView& view, const airportdb::AirportRecord& airport,
                 const settings::DisplayOptions& options, settings::ChartStyle style,
                 const geo::MagVarGrid& grid, const QFont& font, std::string_view folder);

// What the user is told after the save: the file's name and its folder either way.
std::string save_confirmation_message(const SavedChartImage& image);
std::string save_failure_message(const SavedChartImage& image);

} // namespace velquist::chart
