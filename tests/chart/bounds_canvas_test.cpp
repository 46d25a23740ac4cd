// SPDX-License-Identifier: GPL-3.0-or-later
// The box BoundsCanvas keeps holds every pixel Qt really paints, and not much more: checked on
// an image for each kind of shape, at many sizes, angles and widths, and on both aircraft.
#include "chart/aircraft_symbol.h"
#include "chart/bounds_canvas.h"
#include "chart/clear_renderer.h"
#include "hub_airport.h"
#include "platform/qpainter_canvas.h"
#include "support/airport_records.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QSize>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace velquist::chart {
namespace {

constexpr int side = 240;

// Draws on a white image through a BoundsCanvas; fails for any painted pixel outside the box,
// and for a box more than `slack` pixels wider than the painted pixels on any side.
void expect_bounds_hold(const std::function<void(platform::Canvas&)>& draw, int slack) {
    QImage image(side, side, QImage::Format_RGB32);
    std::optional<platform::PixelBox> bounds;
    {
        platform::QPainterCanvas painter(image, QApplication::font());
        painter.clear();
        BoundsCanvas canvas(painter);
        draw(canvas);
        ASSERT_FALSE(canvas.whole());
        bounds = canvas.bounds();
    }
    QRect painted;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                painted |= QRect(x, y, 1, 1);
            }
        }
    }
    if (painted.isEmpty()) {
        return;
    }
    ASSERT_TRUE(bounds);
    const QRect kept(QPoint(bounds->left, bounds->top),
                     QPoint(bounds->right - 1, bounds->bottom - 1));
    EXPECT_TRUE(kept.contains(painted))
        << "painted " << painted.x() << "," << painted.y() << " " << painted.width() << "x"
        << painted.height() << ", kept " << kept.x() << "," << kept.y() << " " << kept.width()
        << "x" << kept.height();
    EXPECT_LE(painted.left() - kept.left(), slack);
    EXPECT_LE(painted.top() - kept.top(), slack);
    EXPECT_LE(kept.right() - painted.right(), slack);
    EXPECT_LE(kept.bottom() - painted.bottom(), slack);
}

// A glyph may overhang its advance; the box allows for half a line's height either side.
int text_slack() {
    return QFontMetrics(QApplication::font()).height();
}

TEST(BoundsCanvas, HoldsEveryPaintedPixelOfLinesEllipsesRectanglesAndTexts) {
    const platform::Rgb ink{200, 0, 0};
    for (const int width : {1, 2, 3, 4, 7, 12}) {
        for (int angle = 0; angle < 360; angle += 15) {
            SCOPED_TRACE("line width " + std::to_string(width) + " at " + std::to_string(angle));
            const double rad = angle * 3.14159265358979 / 180;
            const int dx = static_cast<int>(std::lround(60 * std::cos(rad)));
            const int dy = static_cast<int>(std::lround(60 * std::sin(rad)));
            expect_bounds_hold(
                [&](platform::Canvas& c) {
                    c.set_line_colour(ink);
                    c.set_line_width(width);
                    c.draw_line(120, 120, 120 + dx, 120 + dy);
                },
                4);
        }
        for (const QSize box :
             {QSize(0, 0), QSize(1, 1), QSize(10, 10), QSize(9, 30), QSize(80, 41)}) {
            const int w = box.width();
            const int h = box.height();
            SCOPED_TRACE("ellipse and rectangle " + std::to_string(w) + "x" + std::to_string(h) +
                         " width " + std::to_string(width));
            expect_bounds_hold(
                [&](platform::Canvas& c) {
                    c.set_line_colour(ink);
                    c.set_line_width(width);
                    c.draw_ellipse(100, 90, 100 + w, 90 + h, platform::Rgb{0, 0, 200});
                },
                4);
            expect_bounds_hold(
                [&](platform::Canvas& c) {
                    c.set_line_colour(ink);
                    c.set_line_width(width);
                    c.draw_rectangle(100 + w, 90 + h, 100, 90);
                },
                4);
        }
    }
    for (const char* text : {"You are Here", "Wj", "16L 162\xB0 ILS 111.7", "_", "|", "fff"}) {
        SCOPED_TRACE(text);
        expect_bounds_hold(
            [&](platform::Canvas& c) {
                c.set_line_colour(ink);
                c.draw_text(30, 100, text);
            },
            text_slack());
    }
}

// Both styles' aircraft at every heading, with its label: what the window takes off again.
TEST(BoundsCanvas, HoldsBothAircraftAtEveryHeading) {
    const ChartView view = testing::opening_view(47.0, 8.0, side, side);
    QImage scratch(side, side, QImage::Format_RGB32);
    platform::QPainterCanvas airport_canvas(scratch, QApplication::font());
    const ClearAirportLayout layout = Draw_Clear_Airport(
        airport_canvas, view, side, side, testing::AirportBuilder().at(47.0, 8.0).build(),
        settings::DisplayOptions(), geo::MagVarGrid(), nullptr);
    for (int heading = -180; heading < 360; heading += 20) {
        SCOPED_TRACE(heading);
        const AircraftState aircraft =
            testing::aircraft_at(47.0, 8.0, static_cast<std::int16_t>(heading));
        expect_bounds_hold([&](platform::Canvas& c) { Draw_Aircraft(c, view, aircraft, true); },
                           text_slack());
        expect_bounds_hold([&](platform::Canvas& c) { Draw_Clear_Aircraft(c, layout, aircraft); },
                           text_slack());
    }
}

} // namespace
} // namespace velquist::chart
