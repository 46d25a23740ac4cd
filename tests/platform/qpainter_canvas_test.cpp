// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas_stamps.h"
#include "platform/qpainter_canvas.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace velquist::platform {
namespace {

// Paints through QPainterCanvas onto a small in-memory image, then reads pixels back to check
// colours, line widths, fills, clipping and text placement. The fixture owns the image, and each
// test builds its own canvas on it in an inner block, so the canvas is gone before the pixels are
// read. White is the reference background: a test first clears the canvas and later treats every
// pixel that is not white as painted. One test goes further and compares the whole image with what
// a plain QPainter draws from the same random shapes.
class QPainterCanvasTest : public ::testing::Test {
protected:
    QPainterCanvasTest()
        : image(200, 100, QImage::Format_RGB32) {
        // Starting from blue makes a missing or partial clear visible, since marked() counts blue
        // as not white.
        image.fill(Qt::blue);
    }

    // Coordinates here are the image's own pixels even when a device pixel ratio is set, so a
    // scaled test has to double its canvas coordinates.
    QColor at(int x, int y) const { return image.pixelColor(x, y); }

    // Non-white pixels inside the rectangle.
    int marked(const QRect& area) const {
        int count = 0;
        // QRect's bottom() and right() are inclusive, hence <=. QRect(10, 9, 51, 1) visits columns
        // 10 to 60 of row 9. The area must lie inside the image, because an outside position
        // yields an invalid colour, which would count as marked.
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
    // The strip spans columns 10 to 60, the line's whole length, so a stray pixel at either end
    // counts too.
    EXPECT_EQ(marked(QRect(10, 9, 51, 1)), 0) << "a 1-pixel line is one pixel high";
    EXPECT_EQ(marked(QRect(10, 11, 51, 1)), 0);
    // A width of 3 centred on row 50 takes one row on either side of it.
    for (const int y : {49, 50, 51}) {
        EXPECT_EQ(at(30, y), QColor(192, 192, 192)) << y;
    }
    EXPECT_EQ(marked(QRect(30, 53, 1, 5)), 0);
}

TEST_F(QPainterCanvasTest, EllipsesFilledOrOutlined) {
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({128, 64, 64});
        canvas.set_line_width(2);
        canvas.draw_ellipse(20, 20, 40, 40, Rgb{128, 64, 64});
        // Without a fill colour only the outline is painted, so the centre of this box, (140, 40),
        // has to stay white.
        canvas.draw_ellipse(120, 20, 160, 60, std::nullopt);
        canvas.set_line_width(1);
        // The rectangle takes no fill, so its top edge at (180, 70) is coloured and its centre at
        // (180, 80) stays white.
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
        canvas.draw_text(50, 40, "Gate A\xE9");
        // Empty text must paint nothing. Position (5, 5) lies in both strips that are expected to
        // be white, the one above row 40 and the one left of column 50.
        canvas.draw_text(5, 5, "");
        // The height depends on the application font, so it is asked of the canvas while that
        // exists and kept for the expectations after the block.
        height = canvas.text_height();
    }
    EXPECT_GT(height, 4);
    EXPECT_GT(marked(QRect(50, 40, 100, height)), 10);
    EXPECT_EQ(marked(QRect(0, 0, 200, 40)), 0) << "nothing above the given pixel";
    EXPECT_EQ(marked(QRect(0, 0, 50, 100)), 0) << "nothing left of it";
    // Starts two rows beneath the text's height and runs to the last row. With a height of 15 that
    // is row 57 and 43 rows, ending at row 99.
    EXPECT_EQ(marked(QRect(0, 40 + height + 2, 200, 100 - 40 - height - 2)), 0);
}

TEST_F(QPainterCanvasTest, TextBackgroundIsTransparent) {
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({0, 192, 0});
        // Forty pixels around row 50 make a green band that lies behind the top of the text, so a
        // painted text background would overwrite the green at (20, 41).
        canvas.set_line_width(40);
        canvas.draw_line(0, 50, 200, 50);
        canvas.set_line_colour({0, 0, 0});
        canvas.draw_text(20, 40, "....");
    }
    EXPECT_EQ(at(20, 41), QColor(0, 192, 0)) << "the line shows between the dots";
}

// Shapes, the image's stamps among them, stop at the clip; taken off, the whole surface paints.
TEST_F(QPainterCanvasTest, AClipHoldsEveryShape) {
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({0, 192, 0});
        canvas.set_clip(PixelBox{0, 0, 49, 49});
        canvas.draw_line(10, 20, 90, 20);
        // The ellipse is centred on (50, 50), at the clip's corner, so (55, 55) is inside the
        // shape but outside the clip.
        canvas.draw_ellipse(40, 40, 60, 60, Rgb{1, 2, 3});
        canvas.draw_text(45, 5, "clipped text");
        // The clip must come off before the next line, which is expected to reach column 70.
        canvas.set_clip(std::nullopt);
        canvas.draw_line(10, 70, 90, 70);
    }
    EXPECT_EQ(at(30, 20), QColor(0, 192, 0));
    EXPECT_EQ(at(70, 20), QColor(Qt::white));
    EXPECT_EQ(at(55, 55), QColor(Qt::white));
    // Only rows 0 to 49 are searched, because the unclipped line at row 70 rightly paints to the
    // right of column 49. The assertion stops at the first wrong pixel instead of reporting
    // thousands.
    for (int x = 50; x < image.width(); ++x) {
        for (int y = 0; y < 50; ++y) {
            ASSERT_EQ(at(x, y), QColor(Qt::white)) << x << "," << y;
        }
    }
    EXPECT_EQ(at(70, 70), QColor(0, 192, 0));
}

TEST_F(QPainterCanvasTest, FarOffCoordinatesAreClipped) {
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({0, 192, 0});
        canvas.set_line_width(2);
        // The distance between the two ends is 4294967295, more than an int can hold, so a length
        // computed in int would overflow.
        canvas.draw_line(min, 50, max, 50);
        canvas.draw_line(100, 0, 100, max);
        canvas.draw_line(min, min, max, max);
        canvas.draw_ellipse(max - 10, max - 10, max, max, Rgb{1, 2, 3});
        canvas.draw_text(max, max, "far");
    }
    // This point and the next lie off the diagonal line, so each of them shows that its own
    // horizontal or vertical line was painted.
    EXPECT_EQ(at(30, 50), QColor(0, 192, 0));
    EXPECT_EQ(at(100, 90), QColor(0, 192, 0));
}

// Lines, discs and texts come from stamps on an image; they must be the very pixels Qt paints for
// the same shapes, wherever they lie (also across the image's edges), in the first frame and in
// the next, which reuses the stamps.
TEST_F(QPainterCanvasTest, StampsHaveQtsOwnPixels) {
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::NoAntialias);
    // drawText of QPainter places the baseline at y while the canvas takes the top of the text, so
    // the reference adds the ascent.
    const int ascent = QFontMetrics(font, &image).ascent();
    const Rgb colours[] = {{0, 192, 0}, {192, 192, 192}, {128, 64, 64}, {0, 0, 0}, {255, 255, 0}};
    const char* const texts[] = {"A", "GATE B 12", "16L  162*  110.3 Mhz", "Wj\xE9", "..."};
    // The generator is seeded once, outside the frame loop, so the second frame draws other shapes
    // than the first.
    std::mt19937 random(15);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    // The stamps outlive the canvas of each frame; declared inside the loop they would never be
    // reused.
    CanvasStamps stamps;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        QImage reference(image.size(), QImage::Format_RGB32);
        reference.fill(Qt::white);
        QPainter qt(&reference);
        qt.setRenderHint(QPainter::Antialiasing, false);
        qt.setRenderHint(QPainter::TextAntialiasing, false);
        qt.setFont(font);
        qt.setBackgroundMode(Qt::TransparentMode);
        {
            QPainterCanvas canvas(image, QApplication::font(), &stamps);
            canvas.clear();
            for (int i = 0; i < 600; ++i) {
                const Rgb colour = colours[pick(0, 4)];
                const int width = pick(1, 3);
                QPen pen(QColor(colour.red, colour.green, colour.blue));
                pen.setWidth(width);
                pen.setCapStyle(Qt::RoundCap);
                pen.setJoinStyle(Qt::RoundJoin);
                qt.setPen(pen);
                canvas.set_line_colour(colour);
                canvas.set_line_width(width);
                // Positions reach 40 pixels beyond each side of the 200 by 100 image, so shapes
                // also cross its edges or miss it.
                const int x = pick(-40, 240);
                const int y = pick(-40, 140);
                switch (pick(0, 2)) {
                case 0: {
                    const int x2 = x + pick(-70, 70);
                    const int y2 = y + pick(-70, 70);
                    qt.drawLine(QLineF(x, y, x2, y2));
                    canvas.draw_line(x, y, x2, y2);
                    break;
                }
                case 1: {
                    // A radius of 0 is included, where both corners of the ellipse's box fall on
                    // the same point.
                    const int r = pick(0, 8);
                    const bool filled = pick(0, 1) == 1;
                    qt.setBrush(filled ? QBrush(pen.color()) : QBrush(Qt::NoBrush));
                    qt.drawEllipse(QRectF(QPointF(x - r, y - r), QPointF(x + r, y + r)));
                    qt.setBrush(Qt::NoBrush);
                    canvas.draw_ellipse(x - r, y - r, x + r, y + r,
                                        filled ? std::optional<Rgb>(colour) : std::nullopt);
                    break;
                }
                default: {
                    const char* text = texts[pick(0, 4)];
                    qt.drawText(QPointF(x, y + ascent), to_qstring(text));
                    canvas.draw_text(x, y, text);
                }
                }
            }
        }
        // The reference painter has to finish before its image is read, as the canvas did at the
        // end of its block.
        qt.end();
        int differing = 0;
        for (int py = 0; py < image.height(); ++py) {
            for (int px = 0; px < image.width(); ++px) {
                differing += image.pixel(px, py) != reference.pixel(px, py) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// On an image of device pixel ratio 2 a canvas pixel covers four of the image's.
TEST_F(QPainterCanvasTest, ScaledImagesGetQtsShapes) {
    // The ratio is set before the canvas is built, so that painting starts with it in place. The
    // 200 by 100 image then offers 100 by 50 canvas pixels, and canvas point (30, 10) lands on
    // image pixel (60, 20).
    image.setDevicePixelRatio(2);
    {
        QPainterCanvas canvas(image, QApplication::font());
        canvas.clear();
        canvas.set_line_colour({0, 192, 0});
        canvas.set_line_width(2);
        canvas.draw_line(10, 10, 40, 10);
        canvas.set_line_colour({0, 0, 0});
        canvas.draw_text(10, 20, "A");
    }
    EXPECT_EQ(at(60, 20), QColor(0, 192, 0)) << "the line at twice its coordinates";
    EXPECT_EQ(at(30, 10), QColor(Qt::white)) << "nothing at the unscaled place";
    EXPECT_GT(marked(QRect(20, 40, 30, 40)), 10) << "the text at twice its coordinates";
}

} // namespace
} // namespace velquist::platform
