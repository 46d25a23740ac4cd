// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/chart_view.h"
#include "geo/magnetic_variation.h"
#include "settings/display_options.h"
#include "settings/preferences.h"

#include <QFont>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velquist::chart {

// The saved picture of the view's box, the size of the view's pixels (Draw_Chart_Image).
QImage render_chart_image(const ChartView& view, const airportdb::AirportRecord& airport,
                          const settings::DisplayOptions& options, settings::ChartStyle style,
                          const geo::MagVarGrid& grid, const QFont& font);

// A picture's file bytes: "jpg" at a quality that keeps the labels readable, or "png".
std::optional<std::vector<std::uint8_t>> encode_image(const QImage& image, std::string_view format);

// The printed page as a one-page PDF of A4 paper: `view`'s box on the page's pixels.
std::optional<std::vector<std::uint8_t>> render_chart_pdf(ChartView view,
                                                          const airportdb::AirportRecord& airport,
                                                          const settings::DisplayOptions& options,
                                                          settings::ChartStyle style,
                                                          const geo::MagVarGrid& grid);

} // namespace velquist::chart
