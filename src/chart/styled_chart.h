// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/chart_view.h"
#include "geo/magnetic_variation.h"
#include "platform/canvas.h"
#include "settings/display_options.h"
#include "settings/preferences.h"

namespace velquist::chart {

// Where a picture or page chart goes: the view's own pixel size, or its printer page's.
enum class ChartSheet { Screen, Page };

// The airport in the chosen style over the whole sheet, without the aircraft: the Classic
// Draw_Chart through To_Screen_Point or To_Page_Point, or the Clear chart on that many pixels.
void Draw_Styled_Chart(platform::Canvas& canvas, settings::ChartStyle style, ChartSheet sheet,
                       const ChartView& view, const airportdb::AirportRecord& airport,
                       const settings::DisplayOptions& options, const geo::MagVarGrid& grid);

} // namespace velquist::chart
