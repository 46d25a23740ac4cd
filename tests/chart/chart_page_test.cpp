// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_page.h"
#include "recording_canvas.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

using testing::RecordingCanvas;

// Checks how a chart is laid out for print: line widths are converted from screen to page dots,
// the window's shape is fitted into the printable area, and a whole page is then drawn into a
// recording canvas. The first two tests are tables of worked cases; the last reads the recorded
// operations by their order, since what is clipped depends on what comes between the two clip
// operations.
TEST(ChartPage, AScreenPixelIsA96thOfAnInchAndNoLineIsThinnerThanAQuarterMillimetre) {
    const struct {
        int screen_px;
        int dots_per_inch;
        int page_px;
    } cases[] = {
        {1, 1200, 12},                                                       // 12.5 ties to even
        {2, 1200, 25}, {1, 600, 6}, {2, 300, 6}, {1, 300, 3}, {0, 1200, 12}, // 0.25 mm is 11.8 dots
        {1, 96, 1},    {1, 72, 1},
    };
    // Width is pixels times dots per inch over 96, rounded, with the quarter millimetre as floor:
    // 2 px at 300 gives 6.25, so 6, while 0 px at 1200 gives 0 and is raised to 12.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen_px << " px at " << c.dots_per_inch);
        EXPECT_EQ(page_line_width(c.screen_px, c.dots_per_inch), c.page_px);
    }
}

TEST(ChartPage, TheChartKeepsTheWindowsShapeOnThePage) {
    const struct {
        const char* name;
        int window_width;
        int window_height;
        int printable_width;
        int printable_height;
        bool landscape;
        int page_width;
        int page_height;
    } cases[] = {
        {"square on an upright page", 1000, 1000, 4800, 6800, false, 4800, 4800},
        {"wide on a landscape page", 800, 400, 6800, 4800, true, 6800, 3400},
        {"wider than the page", 900, 300, 6800, 4800, true, 6800, 2267},
        {"tall", 300, 600, 4800, 6800, false, 3400, 6800},
        {"a window of no size", 0, 0, 4800, 6800, false, 4800, 4800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view for each case, because fitting writes the page size into it.
        ChartView view = testing::square_view(40);
        view.view_width_px = c.window_width;
        view.view_height_px = c.window_height;
        EXPECT_EQ(landscape_page(view), c.landscape);
        // The smaller of the two ratios sets the scale: 900 by 300 on 6800 by 4800 gives 7.56
        // across and 16 down, so the height is 300 times 7.56, or 2267. A window of no size is
        // fitted as a square.
        fit_chart_to_page(view, c.printable_width, c.printable_height);
        EXPECT_EQ(view.page_width_px, c.page_width);
        EXPECT_EQ(view.page_height_px, c.page_height);
    }
}

// The border round the printable area, the chart clipped to its own part of the page with lines
// as wide as on screen, and the text over it, unclipped.
TEST(ChartPage, TheChartIsClippedToItsPartOfThePageAndItsLinesScaled) {
    ChartView view = testing::square_view(40);
    fit_chart_to_page(view, 4800, 6800);
    const airportdb::AirportRecord airport =
        testing::AirportBuilder()
            .runway(testing::runway("09", "27", 47.002, 7.992, 47.002, 8.008, 92, 272))
            .build();
    RecordingCanvas page;
    Print_Chart_Page(page, view, 4800, 6800, 1200, airport, testing::all_options(),
                     settings::ChartStyle::Classic, geo::MagVarGrid());
    using Kind = RecordingCanvas::Kind;
    ASSERT_GE(page.ops.size(), 4u);
    EXPECT_EQ(page.ops[0].kind, Kind::Rectangle);
    EXPECT_EQ(page.ops[0].x2, 4800);
    EXPECT_EQ(page.ops[0].y2, 6800);
    EXPECT_EQ(page.ops[0].width, 12);
    std::vector<std::size_t> clips;
    // The operation count stands for "not found" in both indexes.
    std::size_t first_line = page.ops.size();
    std::size_t title = page.ops.size();
    for (std::size_t i = 0; i < page.ops.size(); ++i) {
        const RecordingCanvas::Op& op = page.ops[i];
        if (op.kind == Kind::Clip) {
            clips.push_back(i);
        } else if (op.kind == Kind::Line && first_line == page.ops.size()) {
            first_line = i;
        } else if (op.kind == Kind::Text && op.text == "Velquist v3.0") {
            title = i;
        }
    }
    ASSERT_EQ(clips.size(), 2u);
    const RecordingCanvas::Op& clip = page.ops[clips[0]];
    EXPECT_EQ(clip.x1, 0);
    EXPECT_EQ(clip.y1, 0);
    // The clip's far corner is inclusive, so a chart 4800 dots wide ends at 4799.
    EXPECT_EQ(clip.x2, 4799);
    EXPECT_EQ(clip.y2, 4799);
    EXPECT_EQ(page.ops[clips[1]].x2, 0) << "taken off again";
    // Ensures a line was recorded before its index is used below.
    ASSERT_LT(first_line, page.ops.size());
    EXPECT_GT(first_line, clips[0]);
    EXPECT_LT(first_line, clips[1]);
    EXPECT_EQ(page.ops[first_line].width, page_line_width(2, 1200)) << "the runway";
    EXPECT_GT(title, clips[1]) << "the text stands over the chart, unclipped";
    // A missing title would leave the index at the operation count and still pass the check above,
    // so this one is needed too.
    EXPECT_LT(title, page.ops.size());
}

} // namespace
} // namespace velquist::chart
