// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qpainter_canvas.h"

#include "platform/qt_text.h"

#include <QFontMetrics>

namespace velquist::platform {

static QColor to_qcolor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QPainterCanvas::QPainterCanvas(QPaintDevice& device, const QFont& font)
    : m_device(device)
    , m_painter(&device)
    , m_line_colour(to_qcolor(black)) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont aliased = font;
    aliased.setStyleStrategy(QFont::NoAntialias);
    m_painter.setFont(aliased);
    const QFontMetrics metrics(aliased, &device);
    m_text_ascent = metrics.ascent();
    m_text_height = metrics.height();
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setBrush(Qt::NoBrush);
    apply_pen();
}

void QPainterCanvas::apply_pen() {
    QPen pen(m_line_colour);
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(m_line_width);
    // Wide lines end round, the way the chart's runways and taxiways have always looked.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(pen);
}

void QPainterCanvas::clear() {
    m_painter.fillRect(QRect(0, 0, m_device.width(), m_device.height()), to_qcolor(white));
}

void QPainterCanvas::set_line_colour(Rgb colour) {
    m_line_colour = to_qcolor(colour);
    apply_pen();
}

void QPainterCanvas::set_line_width(int width_px) {
    m_line_width = width_px < 1 ? 1 : width_px;
    apply_pen();
}

void QPainterCanvas::draw_line(int x1, int y1, int x2, int y2) {
    m_painter.drawLine(QLineF(x1, y1, x2, y2));
}

void QPainterCanvas::draw_ellipse(int left, int top, int right, int bottom,
                                  std::optional<Rgb> fill) {
    m_painter.setBrush(fill ? QBrush(to_qcolor(*fill)) : QBrush(Qt::NoBrush));
    m_painter.drawEllipse(QRectF(QPointF(left, top), QPointF(right, bottom)));
    m_painter.setBrush(Qt::NoBrush);
}

void QPainterCanvas::draw_rectangle(int left, int top, int right, int bottom) {
    m_painter.drawRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

void QPainterCanvas::draw_text(int x, int y, std::string_view cp1252) {
    if (cp1252.empty()) {
        return;
    }
    m_painter.drawText(QPointF(x, static_cast<double>(y) + m_text_ascent), to_qstring(cp1252));
}

int QPainterCanvas::text_height() const {
    return m_text_height;
}

bool QPainterCanvas::painting() const {
    return m_painter.isActive();
}

bool QPainterCanvas::finish() {
    return m_painter.end();
}

} // namespace velquist::platform
