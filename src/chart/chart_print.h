// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "chart/chart_view.h"
#include "geo/magnetic_variation.h"
#include "platform/message_box.h"
#include "settings/display_options.h"
#include "settings/preferences.h"

#include <QPrinter>

#include <string>

namespace velquist::chart {

enum class PrintOutcome {
    NoPrinter, // the system has no default printer: nothing was printed or changed
    Printed,   // the print system took the page
    Failed,    // the page could not be started or ended, or the print system refused it
};

struct PrintResult {
    PrintOutcome outcome;
    std::string printer; // the default printer's name; empty without one
};

// Prints the chart page (Print_Chart_Page) on the system's default printer. Sets the view's
// page_width_px and page_height_px from the printer's page, so the page maps the view's box.
[[nodiscard]] PrintResult print_chart(ChartView& view, const airportdb::AirportRecord& airport,
                                      const settings::DisplayOptions& options,
                                      settings::ChartStyle style, const geo::MagVarGrid& grid);

// The same page on a given printer; false when it could not be started or ended, or the print
// system refused it.
[[nodiscard]] bool print_chart_on(QPrinter& printer, ChartView& view,
                                  const airportdb::AirportRecord& airport,
                                  const settings::DisplayOptions& options,
                                  settings::ChartStyle style, const geo::MagVarGrid& grid);

struct PrintMessage {
    std::string text;
    platform::MessageIcon icon;
};

// What the window tells the user after printing, a printed page included.
PrintMessage print_outcome_message(const PrintResult& result);

} // namespace velquist::chart
