// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer on a real surface: what a user sees in the window's bitmap.
#include "chart/chart_image.h"
#include "chart/chart_renderer.h"
#include "geo/magnetic_variation.h"
#include "platform/qpainter_canvas.h"
#include "support/chart_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <set>

namespace velquist::chart {
namespace {

using testing::AirportBuilder;

// Draws a small made-up airport into an in-memory image and reads pixels back to check which
// layers appear, where and in what colour. The fixture holds the image, airport, view and options;
// a test draws at a zoom step, then samples single points through the same projection the chart
// used, or gathers the set of colours present. The last test leaves the fixture's image alone and
// compares a rendered picture with one painted by hand.
QColor qcolor(platform::Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

class ChartImageTest : public ::testing::Test {
protected:
    ChartImageTest()
        : image(1000, 1000, QImage::Format_RGB32) {
        airport =
            AirportBuilder()
                .point(47.0, 7.995)
                .point(47.0, 8.005)
                .parking("G1", 47.004, 8.004)
                .path(0, 0, 1, "A")
                .runway(testing::runway("09", "27", 47.002, 7.992, 47.002, 8.008, 92, 272))
                .runway(testing::runway("19", "01", 46.996, 8.006, 46.99, 8.0, 185, 5, "109.5"))
                .build();
    }

    void draw(std::int16_t zoom_rate) {
        view.zoom_rate = zoom_rate;
        platform::QPainterCanvas canvas(image, QApplication::font());
        // A QImage made from a size has uninitialised pixels, so the surface has to be cleared
        // before drawing or the colour checks would read garbage.
        canvas.clear();
        Draw_Chart({canvas, To_Screen_Point, view.view_width_px}, view, airport, options, grid);
    }

    // Projects with the fixture's current view, so call it after draw() has set the zoom step. The
    // offset is in pixels, for sampling beside a label that would cover the point itself.
    QColor at(double lat, double lon, int dx = 0, int dy = 0) const {
        const PixelPoint p = To_Screen_Point(view, lat, lon);
        return image.pixelColor(p.x + dx, p.y + dy);
    }

    // A null QRect contains no pixel, so passing QRect() collects the colours of the whole image.
    std::set<QRgb> colours_outside(const QRect& area) const {
        std::set<QRgb> found;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!area.contains(x, y)) {
                    // Drops the alpha byte, which is 0xFF in this format, so white is found as
                    // 0xFFFFFF rather than 0xFFFFFFFF.
                    found.insert(image.pixel(x, y) & 0xFFFFFF);
                }
            }
        }
        return found;
    }

    QImage image;
    airportdb::AirportRecord airport;
    ChartView view = testing::square_view(36);
    settings::DisplayOptions options = testing::all_options();
    geo::MagVarGrid grid;
};

TEST_F(ChartImageTest, BelowStep36OnlyTheNameIsOnTheSurface) {
    draw(35);
    const PixelPoint name = To_Screen_Point(view, 47.0, 8.0);
    const QRect name_area(name.x, name.y, 300, 60);
    EXPECT_EQ(colours_outside(name_area), (std::set<QRgb>{0xFFFFFF}));
    // Without this a completely blank surface would pass the check above.
    EXPECT_NE(colours_outside(QRect()).size(), 1u) << "the name itself is drawn";
}

TEST_F(ChartImageTest, AtStep36EveryLayerShowsInItsColour) {
    draw(36);
    EXPECT_EQ(at(47.002, 7.996), qcolor(runway_green)) << "runway 09/27";
    EXPECT_EQ(at(47.0, 7.997), qcolor(taxiway_grey)) << "taxiway A";
    EXPECT_EQ(at(47.004, 8.004, -5, 0), qcolor(parking_brown)) << "gate disc left of its label";
    EXPECT_EQ(at(46.997, 8.006), qcolor(ils_yellow)) << "feather north of the 19 end";
    EXPECT_EQ(at(47.001, 7.994), QColor(Qt::white)) << "background";
    // Blended edge colours would fall outside this set, so the check also shows that shapes and
    // text are drawn without antialiasing.
    const std::set<QRgb> palette{0xFFFFFF, 0x000000, 0x00C000, 0xC0C0C0, 0x804040, 0xFFFF00};
    for (const QRgb colour : colours_outside(QRect())) {
        EXPECT_TRUE(palette.count(colour)) << std::hex << colour;
    }
}

// The saved picture's text block, checked apart from the canvas that drew it: the same lines
// painted by a plain painter on a white picture must give the very same pixels, so a title moved,
// recoloured, left out or overdrawn shows. Below step 36 and without its name the chart itself
// draws nothing, so only the text is on the picture.
TEST_F(ChartImageTest, TheSavedPictureHasItsTitleAndFrequenciesInBlackFromTheTopLeftCorner) {
    airport.name = "Test Field";
    airport.icao = "LSTF";
    airport.freq_tower = "118.1";
    options.show_airport_name = settings::vb_false;
    view.zoom_rate = 20;
    view.view_width_px = 800;
    view.view_height_px = 600;
    QFont font = QApplication::font();
    const QImage picture =
        render_chart_image(view, airport, options, settings::ChartStyle::Classic, grid, font);
    // Pixels are compared whole, so the oracle's text is aliased too.
    font.setStyleStrategy(QFont::NoAntialias);

    QImage expected(800, 600, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        const QStringList lines = {"Velquist v3.0 - Test Field  (LSTF)",
                                   "Clearance Freq:  Mhz",
                                   "Ground Freq:  Mhz",
                                   "Tower Freq: 118.1 Mhz",
                                   "Departure Freq:  Mhz",
                                   "Approach Freq:  Mhz",
                                   "Center Freq:  Mhz",
                                   "ATIS Freq:  Mhz"};
        for (int i = 0; i < lines.size(); ++i) {
            painter.drawText(QPointF(0, i * metrics.height() + metrics.ascent()), lines[i]);
        }
    }
    // Stops here on a wrong size, before pixels are compared or read.
    ASSERT_EQ(picture.size(), expected.size());
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), expected);
    const QRect title_box(
        0, 0, QFontMetrics(font).horizontalAdvance("Velquist v3.0 - Test Field  (LSTF)"),
        QFontMetrics(font).height());
    int dark = 0;
    for (int y = title_box.top(); y <= title_box.bottom(); ++y) {
        for (int x = title_box.left(); x <= title_box.right(); ++x) {
            dark += picture.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
        }
    }
    // Guards against a font that draws nothing, which would leave both pictures white and equal.
    // It asks for more than one black pixel per column of the box on average.
    EXPECT_GT(dark, title_box.width()) << "the title is in its box at the top-left corner";
}

} // namespace
} // namespace velquist::chart
