// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_view.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace velquist::chart {
namespace {

// Checks the chart's view box: how it zooms and centres, and how positions turn into pixels and
// back. Most tests get their box from view_at_step(), which starts with the whole world around one
// airport and zooms in until the wanted step. The transform tests set the edges by hand instead,
// to values that binary floating point holds exactly, so that they can expect exact pixels.
constexpr double airport_lat = 47.4647;
constexpr double airport_lon = 8.5492;

// The loop relies on whole_world_box() to set zoom_rate and on Zoom_In() to raise it. A step above
// 55 must not be asked for: Zoom_In() refuses at 55 and the loop would not end.
ChartView view_at_step(std::int16_t step, std::int32_t width = 800, std::int32_t height = 600) {
    ChartView view;
    view.view_width_px = width;
    view.view_height_px = height;
    whole_world_box(view, {airport_lat, airport_lon});
    while (view.zoom_rate < step) {
        Zoom_In(view);
    }
    return view;
}

double box_width(const ChartView& v) {
    return v.view_right - v.view_left;
}
double box_height(const ChartView& v) {
    return v.view_top - v.view_bottom;
}

TEST(ChartViewZoom, OpeningStepsNarrowTheWorldAroundTheAirport) {
    struct Case {
        std::int16_t step;
        double width;
        double height;
    };
    // Each step keeps 0.8 of the width, so step 36 is 359.9998 * 0.8^35 = 0.1460 and step 37 is
    // 0.1460 * 0.8 = 0.1168. The tolerance below is half a unit of the fourth decimal, the
    // precision of these figures.
    for (const Case c : {Case{1, 359.9998, 179.9998},
                         {36, 0.1460, 0.0730},
                         {37, 0.1168, 0.0584},
                         {55, 0.0021, 0.0011}}) {
        SCOPED_TRACE(c.step);
        const ChartView view = view_at_step(c.step);
        EXPECT_EQ(view.zoom_rate, c.step);
        EXPECT_NEAR(box_width(view), c.width, 0.00005);
        EXPECT_NEAR(box_height(view), c.height, 0.00005);
        EXPECT_NEAR((view.view_left + view.view_right) / 2, airport_lon, 1e-9);
        EXPECT_NEAR((view.view_top + view.view_bottom) / 2, airport_lat, 1e-9);
    }
}

TEST(ChartViewZoom, InThenOutReturnsTheBox) {
    // The last start is 54 because the test zooms in first, and at 55 that would be refused.
    for (const std::int16_t step : {1, 2, 20, 37, 54}) {
        SCOPED_TRACE(step);
        ChartView view = view_at_step(step);
        const ChartView before = view;
        ASSERT_TRUE(Zoom_In(view));
        EXPECT_EQ(view.zoom_rate, step + 1);
        EXPECT_NEAR(box_width(view), 0.8 * box_width(before), 1e-9 * box_width(before));
        ASSERT_TRUE(Zoom_Out(view));
        EXPECT_EQ(view.zoom_rate, step);
        // Rounding errors grow with the box, so the tolerance does too: about 3.6e-10 degrees at
        // step 1, and 1e-12 once the box is narrower than a degree.
        const double tolerance = 1e-12 * std::max(1.0, box_width(before));
        EXPECT_NEAR(view.view_left, before.view_left, tolerance);
        EXPECT_NEAR(view.view_right, before.view_right, tolerance);
        EXPECT_NEAR(view.view_top, before.view_top, tolerance);
        EXPECT_NEAR(view.view_bottom, before.view_bottom, tolerance);
    }
}

TEST(ChartViewZoom, LimitsLeaveTheBoxAlone) {
    ChartView deepest = view_at_step(55);
    const ChartView at_55 = deepest;
    EXPECT_FALSE(Zoom_In(deepest));
    EXPECT_EQ(deepest, at_55);

    ChartView widest = view_at_step(1);
    const ChartView at_1 = widest;
    EXPECT_FALSE(Zoom_Out(widest));
    EXPECT_EQ(widest, at_1);

    // A step outside 1 to 55 is refused in both directions, not pulled back into the range: even
    // zooming in from 0 or out from 56 changes nothing.
    for (const std::int16_t outside : {0, -3, 56}) {
        SCOPED_TRACE(outside);
        ChartView view = view_at_step(1);
        view.zoom_rate = outside;
        const ChartView before = view;
        EXPECT_FALSE(Zoom_In(view));
        EXPECT_FALSE(Zoom_Out(view));
        EXPECT_EQ(view, before);
    }
}

TEST(ChartViewZoom, LabelIsPlainDecimal) {
    EXPECT_EQ(zoom_label(37), "ZoomRate: 37x");
    EXPECT_EQ(zoom_label(1), "ZoomRate: 1x");
    EXPECT_EQ(zoom_label(0), "ZoomRate: 0x");
}

TEST(ChartViewCenter, CentrePointMapsToTheHalfSizePixel) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
    };
    for (const Case c : {Case{800, 600}, {1920, 1080}, {281, 275}, {283, 277}, {1, 1}}) {
        SCOPED_TRACE(c.width);
        for (const std::int16_t step : {1, 37, 55}) {
            SCOPED_TRACE(step);
            ChartView view = view_at_step(step, c.width, c.height);
            // center_box() takes the longitude first, To_Screen_Point() the latitude first.
            // Swapping them compiles without a word, as both are doubles.
            center_box(view, -122.3, 37.6);
            const PixelPoint p = To_Screen_Point(view, 37.6, -122.3);
            if (c.width % 2 == 0 && c.height % 2 == 0) {
                EXPECT_EQ(p, (PixelPoint{c.width / 2, c.height / 2}));
            } else {
                // An odd size puts the centre on a half pixel; the box's edges carry the
                // floating-point error of the subtraction, so either neighbour may come out.
                EXPECT_NEAR(p.x, c.width / 2.0, 0.5);
                EXPECT_NEAR(p.y, c.height / 2.0, 0.5);
            }
        }
    }
}

TEST(ChartViewCenter, KeepsTheSizeAndMovesTheCentre) {
    ChartView view = view_at_step(40);
    const double width = box_width(view);
    const double height = box_height(view);
    // At step 40 the box is about 0.0598 degrees wide, so a centre at 179.99 puts the right edge
    // near 180.02.
    center_box(view, 179.99, -45.0);
    EXPECT_NEAR(box_width(view), width, 1e-12);
    EXPECT_NEAR(box_height(view), height, 1e-12);
    EXPECT_DOUBLE_EQ((view.view_left + view.view_right) / 2, 179.99);
    // No wrapping: the box simply extends beyond the 180th meridian.
    EXPECT_GT(view.view_right, 180.0);
    EXPECT_EQ(view.zoom_rate, 40);
}

TEST(ChartViewTransform, HalfPixelsGoToTheEvenNeighbour) {
    ChartView view;
    // Quarters and halves are exact in binary, so the middle of the box falls exactly on a half
    // pixel: 0.25 / 0.5 * 269 = 134.5. With inexact edges the rounding rule could not be told from
    // a rounding error.
    view.view_left = 10.0;
    view.view_right = 10.5;
    view.view_top = 50.5;
    view.view_bottom = 50.0;
    view.view_width_px = 269;
    view.view_height_px = 269;
    EXPECT_EQ(To_Screen_Point(view, 50.25, 10.25), (PixelPoint{134, 134})); // 134.5
    view.view_width_px = 271;
    view.view_height_px = 271;
    EXPECT_EQ(To_Screen_Point(view, 50.25, 10.25), (PixelPoint{136, 136})); // 135.5
    EXPECT_EQ(To_Screen_Point(view, 50.5, 10.0), (PixelPoint{0, 0}));
    EXPECT_EQ(To_Screen_Point(view, 50.0, 10.5), (PixelPoint{271, 271}));
    // Points off the box are not clamped to it: (9.5 - 10.0) / 0.5 * 271 = -271, so a line leaving
    // the chart keeps its direction.
    EXPECT_EQ(To_Screen_Point(view, 51.0, 9.5), (PixelPoint{-271, -271}));
}

TEST(ChartViewTransform, PagePointUsesThePageSize) {
    ChartView view;
    view.view_left = 10.0;
    view.view_right = 10.5;
    view.view_top = 50.5;
    view.view_bottom = 50.0;
    view.view_width_px = 800;
    view.view_height_px = 600;
    // The point lies a quarter of the way from the left and top edges, which gives 4800 / 4 = 1200
    // and 6600 / 4 = 1650 on the page, but 200 and 150 on the screen. Both sizes sit in the same
    // view and must not be mixed up.
    view.page_width_px = 4800;
    view.page_height_px = 6600;
    EXPECT_EQ(To_Page_Point(view, 50.375, 10.125), (PixelPoint{1200, 1650}));
    EXPECT_EQ(To_Screen_Point(view, 50.375, 10.125), (PixelPoint{200, 150}));
}

TEST(ChartViewTransform, DamagedCoordinatesSaturate) {
    const ChartView view = view_at_step(37);
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Pixel rows grow southwards, so a far southern latitude ends at the largest y and an infinite
    // northern one at the smallest. A value that is not a number goes to the smallest on both
    // axes. Converting such doubles to an integer without a limit would be undefined.
    EXPECT_EQ(To_Screen_Point(view, -1e300, 1e300), (PixelPoint{max, max}));
    EXPECT_EQ(To_Screen_Point(view, inf, -inf), (PixelPoint{min, min}));
    EXPECT_EQ(To_Screen_Point(view, nan, nan), (PixelPoint{min, min}));
}

TEST(ChartViewTransform, EdgesAreOutside) {
    ChartView view;
    view.view_left = 10.0;
    view.view_right = 10.5;
    view.view_top = 50.5;
    view.view_bottom = 50.0;
    struct Case {
        double lat;
        double lon;
        bool inside;
    };
    // The edges themselves count as outside, and so does a latitude that is not a number, for
    // which any ordered comparison is false.
    for (const Case c : {Case{50.25, 10.25, true},
                         {50.25, 10.0, false},
                         {50.25, 10.5, false},
                         {50.0, 10.25, false},
                         {50.5, 10.25, false},
                         {50.0001, 10.4999, true},
                         {std::numeric_limits<double>::quiet_NaN(), 10.25, false}}) {
        SCOPED_TRACE(::testing::Message() << c.lat << " " << c.lon);
        EXPECT_EQ(strictly_inside(view, c.lat, c.lon), c.inside);
    }
}

TEST(ChartViewScale, PointerPositionsAreBoxCoordinates) {
    ChartView view;
    view.view_left = 10.0;
    view.view_right = 10.5;
    view.view_top = 50.5;
    view.view_bottom = 50.0;
    // The scale is taken from the box alone and the client area comes in with each pointer
    // position. For 100 of 500 pixels across, the longitude is 10.0 + 0.5 * 100 / 500 = 10.1.
    const ViewScale scale = view_scale(view);
    struct Case {
        double x;
        double y;
        double lon;
        double lat;
    };
    // The scale follows the client area whatever its size, here 500 x 250.
    for (const Case c : {Case{0, 0, 10.0, 50.5},
                         {250, 125, 10.25, 50.25},
                         {500, 125, 10.5, 50.25},
                         {500, 250, 10.5, 50.0},
                         {100, 50, 10.1, 50.4}}) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y);
        const BoxPoint p = pointer_to_box(scale, c.x, c.y, 500, 250);
        EXPECT_DOUBLE_EQ(p.lon, c.lon);
        EXPECT_DOUBLE_EQ(p.lat, c.lat);
    }
}

} // namespace
} // namespace velquist::chart
