// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/aircraft_symbol.h"
#include "chart/chart_renderer.h"
#include "recording_canvas.h"
#include "support/chart_fixture.h"

#include <array>
#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

using testing::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

// Checks the symbol for the user's aircraft by recording the drawing calls instead of painting
// them. With the link up, a position read and a point strictly inside the view, it draws a disc, a
// heading line and a text in that order, then leaves the pen as the rest of the chart expects it.
// In other cases it must draw nothing and leave the pen alone. The fixture starts each test with a
// black pen of width 3, so a missing pen change shows up.
class AircraftSymbolTest : public ::testing::Test {
protected:
    // A canvas in another state than the chart leaves, so that the symbol has to set its own.
    void SetUp() override {
        canvas.set_line_colour(platform::black);
        canvas.set_line_width(3);
    }

    ChartView view = testing::square_view(36);
    RecordingCanvas canvas;
};

TEST_F(AircraftSymbolTest, NothingWithoutTheLinkOrOutsideTheBox) {
    struct Case {
        const char* name;
        double lat;
        double lon;
        bool link_up;
        bool located = true;
    };
    // The four edge cases take their value from the view itself, so they lie exactly on the border
    // and show that the border counts as outside. The default for located lets most rows leave it
    // out.
    const Case cases[] = {
        {"link down", 47.0, 8.0, false},
        {"no position read yet", 47.0, 8.0, true, false},
        {"on the left edge", 47.0, view.view_left, true},
        {"on the right edge", 47.0, view.view_right, true},
        {"on the top edge", view.view_top, 8.0, true},
        {"on the bottom edge", view.view_bottom, 8.0, true},
        {"west of the box", 47.0, 7.98, true},
        {"north of the box", 47.02, 8.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw_Aircraft(canvas, view, {c.lat, c.lon, 0, 1013, c.located}, c.link_up);
        EXPECT_TRUE(canvas.ops.empty());
        // The pen has to be untouched as well, so the checks must come before the first colour or
        // width is set.
        EXPECT_EQ(canvas.colour(), platform::black);
        EXPECT_EQ(canvas.width(), 3);
    }
}

TEST_F(AircraftSymbolTest, DiscLineAndTextInDarkGreenThenTheChartsPen) {
    const AircraftState aircraft{47.004, 7.996, 0, 1013, true};
    const PixelPoint at = To_Screen_Point(view, aircraft.latitude, aircraft.longitude);
    // Fixes the centre first, so the literal numbers below read as offsets from 300, 300: the disc
    // reaches 5 pixels each way, and the line runs 15 pixels up for heading 0.
    ASSERT_EQ(at, (PixelPoint{300, 300}));
    Draw_Aircraft(canvas, view, aircraft, true);

    ASSERT_EQ(canvas.ops.size(), 3u);
    const RecordingCanvas::Op& disc = canvas.ops[0];
    EXPECT_EQ(disc.kind, Kind::Ellipse);
    EXPECT_EQ((std::array{disc.x1, disc.y1, disc.x2, disc.y2}), (std::array{295, 295, 305, 305}));
    EXPECT_EQ(disc.fill, aircraft_green);
    const RecordingCanvas::Op& line = canvas.ops[1];
    EXPECT_EQ(line.kind, Kind::Line);
    EXPECT_EQ((std::array{line.x1, line.y1, line.x2, line.y2}), (std::array{300, 300, 300, 285}));
    const RecordingCanvas::Op& text = canvas.ops[2];
    EXPECT_EQ(text.kind, Kind::Text);
    EXPECT_EQ(text.text, "You are Here");
    EXPECT_EQ((std::array{text.x1, text.y1}), (std::array{300, 300}));
    for (const RecordingCanvas::Op& op : canvas.ops) {
        EXPECT_EQ(op.colour, aircraft_green);
        EXPECT_EQ(op.width, 1);
    }
    // The pen does not go back to the fixture's black and 3. It is set to the chart's own green
    // and width 1, whatever it was before.
    EXPECT_EQ(canvas.colour(), runway_green);
    EXPECT_EQ(canvas.width(), 1);
}

// The heading is true and the chart north-up, so the line points the way the aircraft heads.
TEST_F(AircraftSymbolTest, LinePointsAlongTheHeading) {
    struct Case {
        std::int16_t heading;
        int dx;
        int dy; // down the screen
    };
    // The line is 15 pixels long and each end is rounded to the nearest pixel: at 45 degrees both
    // parts are about 10.6, giving 11 where cutting off would give 10. Up the screen is negative,
    // so north is -15. Headings 180 and -180 have to agree.
    const Case cases[] = {
        {0, 0, -15},   {90, 15, 0},   {180, 0, 15},    {-180, 0, 15},
        {-90, -15, 0}, {45, 11, -11}, {-45, -11, -11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // The canvas is shared by all the cases, so earlier lines have to go before the count of
        // one can hold.
        canvas.ops.clear();
        Draw_Aircraft(canvas, view, {47.0, 8.0, c.heading, 0, true}, true);
        const std::vector<RecordingCanvas::Op> lines = canvas.of_kind(Kind::Line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].x2 - lines[0].x1, c.dx);
        EXPECT_EQ(lines[0].y2 - lines[0].y1, c.dy);
    }
}

} // namespace
} // namespace velquist::chart
