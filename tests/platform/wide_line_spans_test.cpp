// SPDX-License-Identifier: GPL-3.0-or-later
// The wide line's spans against the oracle they stand in for: Qt's own raster engine drawing the
// same line with the chart's pen, pixel for pixel.
#include "platform/wide_line_spans.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace velquist::platform {
namespace {

// Compares the spans that wide_line_spans computes with the pixels Qt paints for the same line.
// Each accepted line is drawn twice on a white image, once by QPainter and once by filling the
// spans, and the two images must be equal. Chosen lines cover the awkward directions and edges,
// and random ones cover the rest. A last test holds the limits at which the function declines a
// line and returns no spans.
struct Line {
    int x1, y1, x2, y2, width;
};

std::string describe(const Line& l) {
    return std::to_string(l.x1) + "," + std::to_string(l.y1) + " -> " + std::to_string(l.x2) + "," +
           std::to_string(l.y2) + " width " + std::to_string(l.width);
}

QImage drawn_by_qt(const Line& l, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The colour must match the one used in filled_from_spans, or equal shapes would still compare
    // as different.
    QPen pen(QColor(192, 192, 192));
    pen.setWidth(l.width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2));
    return image;
}

QImage filled_from_spans(const std::vector<PixelSpan>& spans, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const PixelSpan& s : spans) {
        // A span is half-open and must not be empty: x_begin 3 with x_end 5 fills columns 3 and 4.
        // It also has to be cut to the surface already, since the fill below writes straight into
        // the row.
        EXPECT_TRUE(s.y >= 0 && s.y < size.height() && s.x_begin >= 0 && s.x_begin < s.x_end &&
                    s.x_end <= size.width());
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(s.y));
        std::fill(row + s.x_begin, row + s.x_end, qRgb(192, 192, 192));
    }
    return image;
}

void expect_same_pixels_as_qt(const Line& l, QSize size) {
    SCOPED_TRACE(describe(l));
    std::vector<PixelSpan> spans;
    // A refusal leaves only this helper, so the caller's loop still goes on to its next line.
    ASSERT_TRUE(
        wide_line_spans(l.x1, l.y1, l.x2, l.y2, l.width, size.width(), size.height(), spans));
    EXPECT_TRUE(filled_from_spans(spans, size) == drawn_by_qt(l, size));
}

// Directions where rounding ties or the vertical-edge path could go another way, lines cut by
// each edge of the surface or passing it, and both ends far outside.
TEST(WideLineSpans, ChosenLinesFillWhatQtFills) {
    const QSize size(240, 180);
    const Line lines[] = {
        {10, 20, 200, 20, 2},       {30, 5, 30, 170, 2},          {10, 10, 170, 170, 2},
        {200, 10, 40, 170, 2},      {5, 100, 235, 101, 2},        {100, 3, 101, 177, 2},
        {17, 33, 211, 61, 2},       {-40, 90, 300, 95, 2},        {120, -60, 125, 400, 2},
        {-500, -400, 700, 600, 2},  {239, 0, 0, 179, 2},          {-50, -10, -5, 170, 2},
        {245, 10, 290, 170, 2},     {3, 4, 243, 184, 3},          {0, 0, 239, 0, 2},
        {0, 179, 239, 179, 4},      {60, 60, 63, 64, 2},          {12, 150, 228, 12, 7},
        {-16000, 90, 16000, 91, 2}, {100, -16384, 101, 16384, 2},
    };
    for (const Line& l : lines) {
        expect_same_pixels_as_qt(l, size);
    }
}

TEST(WideLineSpans, RandomLinesFillWhatQtFills) {
    const QSize size(200, 150);
    std::mt19937 random(29);
    std::uniform_int_distribution<int> x(-150, 350);
    std::uniform_int_distribution<int> y(-150, 300);
    std::uniform_int_distribution<int> width(2, 6);
    std::uniform_int_distribution<int> near(-6, 6);
    for (int i = 0; i < 600; ++i) {
        // Braced initialisers are evaluated from left to right, so the order of the random draws
        // is fixed. Widths from 2 to 6 come up when i is a multiple of 3, otherwise the width is
        // 2.
        Line l{x(random), y(random), x(random), y(random), i % 3 == 0 ? width(random) : 2};
        // A third of them nearly horizontal or vertical, where one pixel of slope decides.
        if (i % 3 == 1) {
            l.y2 = l.y1 + near(random);
        } else if (i % 3 == 2) {
            l.x2 = l.x1 + near(random);
        }
        // A line whose ends coincide is one that wide_line_spans refuses, so it would fail the
        // helper. It can arise when the nearly straight cases draw an offset of 0.
        if (l.x1 == l.x2 && l.y1 == l.y2) {
            continue;
        }
        expect_same_pixels_as_qt(l, size);
    }
}

TEST(WideLineSpans, LinesOutsideItsReachAreLeftToQt) {
    // The refused cases are widths below 2, a line of no length, a coordinate beyond 16384 either
    // way and a width of 16385. The chosen lines above show that coordinates of -16384 and 16384
    // are still accepted.
    const Line refused[] = {
        {10, 10, 100, 50, 1},     {10, 10, 100, 50, 0},    {40, 40, 40, 40, 2},
        {-16385, 10, 100, 50, 2}, {10, 10, 100, 16385, 2}, {10, 10, 100, 50, 16385},
    };
    for (const Line& l : refused) {
        SCOPED_TRACE(describe(l));
        // The vector starts with one span, so finding it empty proves that a refusal also clears
        // what the caller passed in.
        std::vector<PixelSpan> spans{{1, 2, 3}};
        EXPECT_FALSE(wide_line_spans(l.x1, l.y1, l.x2, l.y2, l.width, 200, 150, spans));
        EXPECT_TRUE(spans.empty());
    }
    std::vector<PixelSpan> spans;
    // The line itself is acceptable here; the surface width of 20000 is what gets it refused.
    EXPECT_FALSE(wide_line_spans(10, 10, 100, 50, 2, 20000, 150, spans));
}

} // namespace
} // namespace velquist::platform
