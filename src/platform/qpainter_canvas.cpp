// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qpainter_canvas.h"

#include "platform/qt_text.h"

#include <QFontMetrics>

#include <algorithm>

namespace velquist::platform {

// Draws shapes and text with Qt, with a shortcut for unclipped 32-bit images: lines, ellipses and
// texts are first sought as stamps and put into the pixels, lines are then tried as spans, and
// what is left goes to the painter. Rectangles and clearing go through the painter in every case.
// Colour and width only choose m_pen, which the stamps are given directly; a shape drawn by the
// painter needs use_pen first, or it would get an earlier pen. A set m_image is what permits
// writing to m_pixels.
static QColor to_qcolor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QPainterCanvas::QPainterCanvas(QPaintDevice& device, const QFont& font, CanvasStamps* stamps)
    : m_device(device)
    , m_stamps(stamps ? *stamps : m_own_stamps)
    , m_painter(&device)
    , m_font(font)
    , m_metrics(font) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_font.setStyleStrategy(QFont::NoAntialias);
    m_painter.setFont(m_font);
    // Measured for this device and after the style change, so that a printer's widths and heights
    // come in its own resolution. The value m_metrics had from the initialiser list is replaced.
    const QFontMetrics metrics(m_font, &device);
    m_metrics = metrics;
    m_text_ascent = metrics.ascent();
    m_text_height = metrics.height();
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setBrush(Qt::NoBrush);
    choose_pen();
    use_pen();
    // The device type is what makes the cast to QImage valid. If the painter did not start,
    // m_image stays null and nothing is written to the pixels directly.
    if (device.devType() == QInternal::Image && m_painter.isActive()) {
        auto& image = static_cast<QImage&>(device);
        const QImage::Format format = image.format();
        // A scaled image maps the canvas's pixels onto several of its own; that is Qt's to do.
        if ((format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
             format == QImage::Format_ARGB32_Premultiplied) &&
            image.devicePixelRatio() == 1.0 && m_painter.transform().isIdentity()) {
            m_image = &image;
            m_pixels = image.bits();
        }
    }
}

void QPainterCanvas::choose_pen() {
    // Cleared before the search, because a kept pen is also a change for the painter: going from
    // one pen to another and back needs setPen again.
    m_painter_has_pen = false;
    for (const KeptPen& kept : m_pens) {
        if (kept.colour == m_line_colour && kept.width == m_line_width) {
            m_pen = kept.pen;
            return;
        }
    }
    QPen pen(to_qcolor(m_line_colour));
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(m_line_width);
    // Wide lines end round, the way the chart's runways and taxiways have always looked.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // One entry for each pair of colour and width, kept as long as the canvas lives; the search
    // above is linear, which suits a handful of pens.
    m_pens.push_back({m_line_colour, m_line_width, pen});
    m_pen = pen;
}

void QPainterCanvas::use_pen() {
    if (!m_painter_has_pen) {
        m_painter.setPen(m_pen);
        m_painter_has_pen = true;
    }
}

void QPainterCanvas::put(const CanvasStamps::Stamp& stamp, int x, int y) {
    CanvasStamps::put(m_pixels, m_image->bytesPerLine(), m_image->width(), m_image->height(), stamp,
                      x, y);
}

void QPainterCanvas::clear() {
    // Being the painter's work, this fills only the clip box while a clip is set.
    m_painter.fillRect(QRect(0, 0, m_device.width(), m_device.height()), to_qcolor(white));
}

// The chart sets the same colour again and again; Qt redoes its pen set-up on every change.
void QPainterCanvas::set_line_colour(Rgb colour) {
    if (colour != m_line_colour) {
        m_line_colour = colour;
        choose_pen();
    }
}

void QPainterCanvas::set_line_width(int width_px) {
    // 0 and -3 both become 1; Qt would take a width of 0 as a cosmetic pen.
    const int wanted = width_px < 1 ? 1 : width_px;
    if (wanted != m_line_width) {
        m_line_width = wanted;
        choose_pen();
    }
}

void QPainterCanvas::fill(const std::vector<PixelSpan>& spans) {
    // qRgb sets alpha to 255, so the same value is right in all three accepted formats,
    // premultiplied or not.
    const QRgb colour = qRgb(m_line_colour.red, m_line_colour.green, m_line_colour.blue);
    const qsizetype stride = m_image->bytesPerLine();
    for (const PixelSpan& span : spans) {
        // The stride counts bytes, so the row is found before the cast to pixels. Nothing is
        // checked here: spans must lie inside the image. x_end is exclusive, so 3 to 7 colours
        // pixels 3, 4, 5 and 6.
        auto* row = reinterpret_cast<QRgb*>(m_pixels + span.y * stride);
        std::fill(row + span.x_begin, row + span.x_end, colour);
    }
}

void QPainterCanvas::draw_line(int x1, int y1, int x2, int y2) {
    if (m_image && !m_clipped) {
        // The stamp is asked for by the line's extent, not its place. The difference is taken in
        // 64 bits because two int ends can lie too far apart: from -2000000000 to 2000000000 is
        // 4000000000.
        if (const CanvasStamps::Stamp* line =
                m_stamps.line(std::int64_t{x2} - x1, std::int64_t{y2} - y1, m_pen)) {
            put(*line, x1, y1);
            return;
        }
        if (wide_line_spans(x1, y1, x2, y2, m_line_width, m_image->width(), m_image->height(),
                            m_spans)) {
            fill(m_spans);
            return;
        }
    }
    use_pen();
    m_painter.drawLine(QLineF(x1, y1, x2, y2));
}

void QPainterCanvas::draw_ellipse(int left, int top, int right, int bottom,
                                  std::optional<Rgb> fill) {
    const QBrush brush = fill ? QBrush(to_qcolor(*fill)) : QBrush(Qt::NoBrush);
    if (m_image && !m_clipped) {
        if (const CanvasStamps::Stamp* disc = m_stamps.ellipse(
                std::int64_t{right} - left, std::int64_t{bottom} - top, m_pen, brush)) {
            put(*disc, left, top);
            return;
        }
    }
    use_pen();
    m_painter.setBrush(brush);
    // QRectF takes its width as right - left, so 10 to 20 is 10 wide, the same extent the stamp is
    // asked for; a QRect from these corners would be 11 wide.
    m_painter.drawEllipse(QRectF(QPointF(left, top), QPointF(right, bottom)));
    // draw_rectangle sets no brush of its own, so one left here would fill the next rectangle.
    m_painter.setBrush(Qt::NoBrush);
}

void QPainterCanvas::draw_rectangle(int left, int top, int right, int bottom) {
    use_pen();
    m_painter.drawRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

void QPainterCanvas::draw_text(int x, int y, std::string_view cp1252) {
    if (cp1252.empty()) {
        return;
    }
    if (m_image && !m_clipped) {
        if (const CanvasStamps::Stamp* text =
                m_stamps.text(cp1252, m_pen, m_font, m_text_ascent, *m_image)) {
            put(*text, x, y);
            return;
        }
    }
    use_pen();
    // y is the top of the text while Qt wants the baseline: with y 100 and an ascent of 12 it is
    // drawn at 112.
    m_painter.drawText(QPointF(x, static_cast<double>(y) + m_text_ascent), to_qstring(cp1252));
}

int QPainterCanvas::text_height() const {
    return m_text_height;
}

int QPainterCanvas::text_width(std::string_view cp1252) const {
    return cp1252.empty() ? 0 : m_metrics.horizontalAdvance(to_qstring(cp1252));
}

void QPainterCanvas::set_clip(std::optional<PixelBox> box) {
    m_clipped = box.has_value();
    if (box) {
        // A QRect made from two corners includes both, so right and bottom are still painted: left
        // 10 and right 19 leave 10 columns.
        m_painter.setClipRect(QRect(QPoint(box->left, box->top), QPoint(box->right, box->bottom)));
    } else {
        m_painter.setClipping(false);
    }
}

bool QPainterCanvas::painting() const {
    return m_painter.isActive();
}

bool QPainterCanvas::finish() {
    return m_painter.end();
}

} // namespace velquist::platform
