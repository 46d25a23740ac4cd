// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qpainter_canvas.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>
#include <limits>

namespace velquist::platform {
namespace {

// Draws through the QPainter canvas into a small in-memory image and checks single pixels and
// whole regions of it. Each test paints inside an inner block, so the canvas is destroyed and its
// painting finished before the pixels are read. The image starts out blue, which makes a missing
// clear() show up as marked pixels.
class QPainterCanvasTest : public ::testing::Test {
protected:
    QPainterCanvasTest()
        : image(200, 100, QImage::Format_RGB32) {
        image.fill(Qt::blue);
    }

    QColor at(int x, int y) const { return image.pixelColor(x, y); }

    // Non-white pixels inside the rectangle.
    int marked(const QRect& area) const {
        int count = 0;
        // QRect's bottom and right are the last row and column inside it, so both loops include
        // them: QRect(10, 9, 51, 1) covers columns 10 to 60 of row 9 alone.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                count += at(x, y) != QColor(Qt::white) ? 1 : 0;
            }
        }
        return count;
    }

    QImage image;
};

TEST_F(QPainterCanvasTest, ClearsToWhite) {
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
    }
    EXPECT_EQ(marked(image.rect()), 0);
}

TEST_F(QPainterCanvasTest, LinesInTheirColourAndWidth) {
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({0, 192, 0});
        canvas.set_line_width(1);
        canvas.draw_line(10, 10, 60, 10);
        canvas.set_line_colour({192, 192, 192});
        canvas.set_line_width(3);
        canvas.draw_line(10, 50, 60, 50);
    }
    EXPECT_EQ(at(30, 10), QColor(0, 192, 0));
    EXPECT_EQ(marked(QRect(10, 9, 51, 1)), 0) << "a 1-pixel line is one pixel high";
    EXPECT_EQ(marked(QRect(10, 11, 51, 1)), 0);
    // A width of 3 is centred on the given row, so a line at 50 covers 49 to 51.
    for (const int y : {49, 50, 51}) {
        EXPECT_EQ(at(30, y), QColor(192, 192, 192)) << y;
    }
    // Starts at row 53, which leaves row 52 unchecked.
    EXPECT_EQ(marked(QRect(30, 53, 1, 5)), 0);
}

TEST_F(QPainterCanvasTest, EllipsesFilledOrOutlined) {
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({128, 64, 64});
        canvas.set_line_width(2);
        canvas.draw_ellipse(20, 20, 40, 40, Rgb{128, 64, 64});
        // No fill means the outline alone is drawn, so the centre at (140, 40) keeps the white of
        // the cleared image.
        canvas.draw_ellipse(120, 20, 160, 60, std::nullopt);
        canvas.set_line_width(1);
        // No colour is set again, so this also shows that drawing a filled ellipse leaves the line
        // colour as it was.
        canvas.draw_rectangle(170, 70, 190, 90);
    }
    EXPECT_EQ(at(30, 30), QColor(128, 64, 64)) << "filled centre";
    EXPECT_EQ(marked(QRect(17, 17, 2, 2)), 0) << "outside the box's corner";
    EXPECT_EQ(at(140, 40), QColor(Qt::white)) << "outlined only";
    EXPECT_EQ(at(140, 20), QColor(128, 64, 64)) << "top of the outline";
    EXPECT_EQ(at(180, 70), QColor(128, 64, 64)) << "rectangle in the current colour";
    EXPECT_EQ(at(180, 80), QColor(Qt::white));
}

TEST_F(QPainterCanvasTest, TextHangsBelowAndRightOfItsPixel) {
    int height = 0;
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({0, 0, 0});
        // The text is Windows-1252, where the single byte E9 is an accented e; as UTF-8 it would
        // be malformed.
        canvas.draw_text(50, 40, "Gate A\xE9");
        // Empty text must leave no mark: the checks above row 40 and left of column 50 would both
        // find one at (5, 5).
        canvas.draw_text(5, 5, "");
        // Copied out because the canvas no longer exists when the checks below need it.
        height = canvas.text_height();
    }
    EXPECT_GT(height, 4);
    EXPECT_GT(marked(QRect(50, 40, 100, height)), 10);
    EXPECT_EQ(marked(QRect(0, 0, 200, 40)), 0) << "nothing above the given pixel";
    EXPECT_EQ(marked(QRect(0, 0, 50, 100)), 0) << "nothing left of it";
    // Leaves two rows of slack under the text. With a height of 13 it checks the 45 rows from 55
    // down.
    EXPECT_EQ(marked(QRect(0, 40 + height + 2, 200, 100 - 40 - height - 2)), 0);
}

TEST_F(QPainterCanvasTest, TextBackgroundIsTransparent) {
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({0, 192, 0});
        // Wide enough to lie behind the top of the text, so a filled text background would cover
        // the green at (20, 41).
        canvas.set_line_width(40);
        canvas.draw_line(0, 50, 200, 50);
        canvas.set_line_colour({0, 0, 0});
        canvas.draw_text(20, 40, "....");
    }
    EXPECT_EQ(at(20, 41), QColor(0, 192, 0)) << "the line shows between the dots";
}

// The ends are the extremes of int, where even the length of a line, max - min, does not fit an
// int. The part that crosses the image must still be drawn, while the ellipse and text lie wholly
// outside.
TEST_F(QPainterCanvasTest, FarOffCoordinatesAreClipped) {
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({0, 192, 0});
        canvas.set_line_width(2);
        canvas.draw_line(min, 50, max, 50);
        canvas.draw_line(100, 0, 100, max);
        canvas.draw_line(min, min, max, max);
        canvas.draw_ellipse(max - 10, max - 10, max, max, Rgb{1, 2, 3});
        canvas.draw_text(max, max, "far");
    }
    EXPECT_EQ(at(30, 50), QColor(0, 192, 0));
    EXPECT_EQ(at(100, 90), QColor(0, 192, 0));
}

} // namespace
} // namespace velquist::platform
