// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_print.h"

#include "chart/chart_page.h"
#include "chart/chart_text.h"
#include "platform/print_system.h"
#include "platform/qpainter_canvas.h"
#include "platform/qt_text.h"

#include <QPrinterInfo>

namespace velquist::chart {

// Prints the chart on the default printer and turns the outcome into a message for the user.
// Without a default printer, or with one that has no name, it stops before the view is touched.
// Otherwise print_chart_on() sets up the printer, fits the view to its page, draws and ends the
// job, and its answer decides between Printed and Failed. The printer's name goes into the result
// either way, for print_outcome_message() to use.
PrintResult print_chart(ChartView& view, const airportdb::AirportRecord& airport,
                        const settings::DisplayOptions& options, settings::ChartStyle style,
                        const geo::MagVarGrid& grid) {
    const QPrinterInfo default_printer = QPrinterInfo::defaultPrinter();
    if (default_printer.isNull() || default_printer.printerName().isEmpty()) {
        return {PrintOutcome::NoPrinter, {}};
    }
    QPrinter printer(default_printer, QPrinter::HighResolution);
    const bool printed = print_chart_on(printer, view, airport, options, style, grid);
    return {printed ? PrintOutcome::Printed : PrintOutcome::Failed,
            platform::from_qstring(default_printer.printerName())};
}

bool print_chart_on(QPrinter& printer, ChartView& view, const airportdb::AirportRecord& airport,
                    const settings::DisplayOptions& options, settings::ChartStyle style,
                    const geo::MagVarGrid& grid) {
    // The name and the page settings have to be in place before the canvas starts painting, which
    // begins the print job.
    printer.setDocName(platform::to_qstring(airport_title(airport)));
    // Set before the printable area is read below, because turning the page swaps that area's
    // width and height.
    printer.setPageOrientation(landscape_page(view) ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    // A queue that does not default to colour would print the chart grey.
    printer.setColorMode(QPrinter::Color);
    // The painter's origin is the printable area's top-left corner; the border keeps its right
    // and bottom lines inside that area.
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    // Writes the page size into the caller's view, where it stays after printing, also when the
    // print fails.
    fit_chart_to_page(view, printable.width() - 1, printable.height() - 1);
    platform::QPainterCanvas page(printer, QFont());
    // Painting may fail to start, for instance when the printer cannot be opened; nothing has been
    // drawn by then.
    if (!page.painting()) {
        return false;
    }
    Print_Chart_Page(page, view, printable.width() - 1, printable.height() - 1,
                     printer.resolution(), airport, options, style, grid);
    // The job has to be ended before the print system can be asked about it. That question is put
    // only for native output; a printer set to write a PDF file succeeds here.
    if (!page.finish()) {
        return false;
    }
    // Qt ends a document the print system refused as if it had been printed.
    return printer.outputFormat() != QPrinter::NativeFormat ||
           platform::print_system_took_document(printer.printerName().toLocal8Bit().toStdString());
}

PrintMessage print_outcome_message(const PrintResult& result) {
    switch (result.outcome) {
    case PrintOutcome::NoPrinter:
        return {"This program couldn't find your default printer.", platform::MessageIcon::Warning};
    case PrintOutcome::Failed:
        return {"Error - Maybe the printer is not ready or propertly connected.",
                platform::MessageIcon::Error};
    // Leaves the switch for the return below it, so the function has a return value on every path.
    case PrintOutcome::Printed:
        break;
    }
    return {"The chart was sent to " + result.printer + ".", platform::MessageIcon::Information};
}

} // namespace velquist::chart
