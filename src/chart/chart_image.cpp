// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_image.h"

#include "chart/chart_page.h"
#include "platform/qpainter_canvas.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

namespace velquist::chart {

namespace {

// Renders a chart off screen, either as a picture or as a PDF held in memory. A picture takes two
// steps: render_chart_image() draws it at the view's pixel size and encode_image() turns it into
// file bytes. The PDF is made in one call, which sets up the page, fits the chart to it and draws
// it. Failure to produce bytes comes back as nullopt.
constexpr int jpeg_quality = 95;
constexpr int pdf_dots_per_inch = 300;

std::vector<std::uint8_t> bytes_of(const QByteArray& data) {
    return {data.begin(), data.end()};
}

} // namespace

QImage render_chart_image(const ChartView& view, const airportdb::AirportRecord& airport,
                          const settings::DisplayOptions& options, settings::ChartStyle style,
                          const geo::MagVarGrid& grid, const QFont& font) {
    // A new QImage has undefined pixels, so the drawing has to begin with a clear, as
    // Draw_Chart_Image does.
    QImage image(view.view_width_px, view.view_height_px, QImage::Format_RGB32);
    platform::QPainterCanvas canvas(image, font);
    Draw_Chart_Image(canvas, view, airport, options, style, grid);
    return image;
}

std::optional<std::vector<std::uint8_t>> encode_image(const QImage& image,
                                                      std::string_view format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The match is exact: whatever is not "jpg", "jpeg" included, is written as PNG, where -1 asks
    // Qt for its default quality.
    const bool jpeg = format == "jpg";
    if (!image.save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? jpeg_quality : -1)) {
        return std::nullopt;
    }
    return bytes_of(data);
}

std::optional<std::vector<std::uint8_t>> render_chart_pdf(ChartView view,
                                                          const airportdb::AirportRecord& airport,
                                                          const settings::DisplayOptions& options,
                                                          settings::ChartStyle style,
                                                          const geo::MagVarGrid& grid) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        // This block must end before the bytes are read, because the PDF is completed only when
        // painting on it ends. The canvas is declared after the writer and so is destroyed before
        // it.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(pdf_dots_per_inch);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageOrientation(landscape_page(view) ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
        // Needs the resolution, size, margins and orientation set above, since they decide the
        // width and height. The view is this function's own copy, so the caller's page size stays
        // as it was.
        fit_chart_to_page(view, pdf.width() - 1, pdf.height() - 1);
        QFont font;
        font.setPointSize(10);
        platform::QPainterCanvas page(pdf, font);
        Print_Chart_Page(page, view, pdf.width() - 1, pdf.height() - 1, pdf_dots_per_inch, airport,
                         options, style, grid);
    }
    if (data.isEmpty()) {
        return std::nullopt;
    }
    return bytes_of(data);
}

} // namespace velquist::chart
