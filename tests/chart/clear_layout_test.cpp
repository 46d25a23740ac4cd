// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the Clear chart lays itself out with: its projection, the label grid, taxiway runs,
// the scale's round lengths, zooming about the pointer and the first window's place.
#include "chart/first_chart_window.h"
#include "chart/label_placer.h"
#include "chart/proportional_view.h"
#include "chart/scale_bar.h"
#include "chart/taxiway_runs.h"
#include "geo/angles.h"
#include "support/chart_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace velquist::chart {
namespace {

// Tests each helper alone, against figures worked by hand or a plainer second computation. box_at
// makes the starting view for the projection and zoom tests: it frames the world about a point,
// then zooms in until the wanted step is reached or Zoom_In refuses. The label test draws random
// boxes and keeps its own list of those taken, while the other tests use small fixed inputs.
ChartView box_at(double lat, double lon, std::int16_t step) {
    ChartView view;
    whole_world_box(view, {lat, lon});
    while (view.zoom_rate < step && Zoom_In(view)) {
    }
    return view;
}

TEST(ProportionalView, KeepsTheNorthSouthExtentAndScalesLongitudeByTheCosine) {
    // The latitudes take in the equator, both hemispheres and a point almost at the pole, where
    // the cosine nearly vanishes.
    for (const double lat : {0.0, 47.46, 78.25, -53.0, 89.9999}) {
        for (const std::int16_t step : {1, 37, 55}) {
            SCOPED_TRACE(std::to_string(lat) + " step " + std::to_string(step));
            const ChartView box = box_at(lat, 15.5, step);
            const ChartView drawn = proportional_view(box, 1200, 600);
            EXPECT_DOUBLE_EQ(drawn.view_top, box.view_top);
            EXPECT_DOUBLE_EQ(drawn.view_bottom, box.view_bottom);
            EXPECT_NEAR((drawn.view_left + drawn.view_right) / 2, 15.5, 1e-9);
            EXPECT_LT(drawn.view_left, drawn.view_right);
            EXPECT_TRUE(std::isfinite(drawn.view_left) && std::isfinite(drawn.view_right));
            // The floor matters only at 89.9999 degrees, where the cosine is about 0.0000017. With
            // 0.01 in its place the box is 200 times as wide in longitude as it is high in
            // latitude, and stays finite.
            const double cosine = std::max(0.01, std::cos(lat * geo::pi / 180));
            // 1200 pixels wide, 600 high: twice the latitude extent, divided by the cosine.
            EXPECT_NEAR((drawn.view_right - drawn.view_left) * cosine,
                        2 * (box.view_top - box.view_bottom), 1e-9);
            EXPECT_EQ(drawn.view_width_px, 1200);
            EXPECT_EQ(drawn.page_height_px, 600);
        }
    }
}

TEST(ZoomAbout, ThePointUnderThePointerStaysThereInBothStyles) {
    ChartView box = box_at(64.0, -22.6, 40);
    box.view_width_px = 1000;
    box.view_height_px = 700;
    for (const bool proportional : {false, true}) {
        for (const bool in : {true, false}) {
            SCOPED_TRACE(std::to_string(proportional) + std::to_string(in));
            ChartView zoomed = box;
            // The zoom works on the plain box, and the proportional view is derived from it again
            // after each change. The pointer's place therefore has to be read from the view as
            // shown, not from the box.
            auto shown = [&](const ChartView& v) {
                return proportional ? proportional_view(v, 1000, 700) : v;
            };
            const ChartView before = shown(zoomed);
            // A fifth of the way across and seven tenths down is about pixel (200, 490). Being
            // well away from the centre, it would shift visibly if the zoom kept the centre fixed
            // instead.
            const double lon = before.view_left + 0.2 * (before.view_right - before.view_left);
            const double lat = before.view_top - 0.7 * (before.view_top - before.view_bottom);
            const PixelPoint at = To_Screen_Point(before, lat, lon);
            ASSERT_TRUE(zoom_about(zoomed, lon, lat, in));
            EXPECT_EQ(zoomed.zoom_rate, in ? 41 : 39);
            const PixelPoint after = To_Screen_Point(shown(zoomed), lat, lon);
            EXPECT_NEAR(after.x, at.x, 1);
            EXPECT_NEAR(after.y, at.y, 1);
        }
    }
    // Step 55 is the closest there is, so zooming in must be refused and the view left exactly as
    // it was, without a shift towards the pointer.
    ChartView last = box_at(64.0, -22.6, 55);
    const ChartView unchanged = last;
    EXPECT_FALSE(zoom_about(last, -22.5, 64.0, true));
    EXPECT_EQ(last, unchanged);
}

TEST(LabelPlacer, RefusesExactlyTheBoxesThatOverlapOrLeaveTheSurface) {
    // The fixed seed repeats the same boxes on each run, so the index printed by a failure can be
    // found again.
    std::mt19937 random(28);
    std::uniform_int_distribution<int> coordinate(-40, 1040);
    std::uniform_int_distribution<int> size(1, 150);
    LabelPlacer placer(1000, 700);
    std::vector<PixelBox> taken;
    int placed = 0;
    for (int i = 0; i < 4000; ++i) {
        const int left = coordinate(random);
        // Scaling by 7/10 turns -40..1040 into -28..728, so boxes hang over the top and bottom of
        // the 700 pixel surface as well as its sides.
        const int top = coordinate(random) * 7 / 10;
        // Widths run from 1 to 150 and heights from 1 to 38, flat like labels. The added 1 keeps a
        // small size from giving an empty box: 3 / 4 is 0, so the height is 1.
        const PixelBox box{left, top, left + size(random), top + size(random) / 4 + 1};
        const bool on_surface =
            box.left >= 0 && box.top >= 0 && box.right <= 1000 && box.bottom <= 700;
        const bool clear = std::none_of(taken.begin(), taken.end(),
                                        [&box](const PixelBox& t) { return t.overlaps(box); });
        const bool expected = on_surface && clear;
        // The answer also tests what the placer remembers: had it kept a refused box, or forgotten
        // an accepted one, a later box would get a different answer from the list's.
        ASSERT_EQ(placer.place(box), expected) << i;
        if (expected) {
            taken.push_back(box);
            ++placed;
        }
    }
    // Without this the loop could pass with nearly every box refused.
    EXPECT_GT(placed, 100);
    // Touching edges do not overlap; a reserved box off the surface's edge still blocks.
    LabelPlacer edges(200, 100);
    EXPECT_TRUE(edges.place({0, 0, 50, 10}));
    EXPECT_TRUE(edges.place({50, 0, 100, 10}));
    // This box shares pixel (49, 9) with the first label and pixels 50 to 59 of row 9 with the
    // second.
    EXPECT_FALSE(edges.place({49, 9, 60, 20}));
    // The reserved box runs past the 200 by 100 surface, where place would refuse it. Its part on
    // the surface, from (180, 90), must still be blocked.
    edges.reserve({180, 90, 260, 140});
    EXPECT_FALSE(edges.place({170, 80, 190, 95}));
    // Its right and bottom edges end at (180, 90), so it meets the reserved box only at a corner.
    EXPECT_TRUE(edges.free({100, 50, 180, 90}));
}

TEST(TaxiwayRuns, GroupNamedTaxiwaysThatMeet) {
    testing::AirportBuilder b;
    for (int i = 0; i < 8; ++i) {
        b.point(47.0, 8.0 + i * 0.001);
    }
    b.path(0, 0, 1, "A")     // 0: run 1
        .path(0, 2, 1, "A")  // 1: run 1, joined at point 1 whatever the direction
        .path(0, 2, 3, "B")  // 2: run 2, another name at the same point
        .path(0, 4, 5, "A")  // 3: run 3, apart
        .path(1, 3, 4, "A")  // 4: a runway path: none
        .path(0, 5, 6, " ")  // 5: no name: none
        .path(0, 6, 7, "A")  // 6: run 4, joined to 3 only through the unnamed path
        .path(0, 7, 99, "A") // 7: an end outside the list: none
        .path(0, 5, 4, "A"); // 8: run 3 again
    // Each run lists path indices in rising order, and the runs follow the order of their first
    // path.
    const auto runs = taxiway_runs(b.build());
    const std::vector<std::vector<std::size_t>> expected = {{0, 1}, {2}, {3, 8}, {6}};
    EXPECT_EQ(runs, expected);
    airportdb::AirportRecord damaged = b.build();
    // The lists stay full and only the counts shrink, so the counts must set the limit. Paths 0 to
    // 2 and points 0 and 1 remain; paths 1 and 2 both use point 2, which leaves path 0 alone.
    damaged.taxi_path_count = 3;
    damaged.taxi_point_count = 2; // paths reaching point 2 or beyond belong to nothing
    EXPECT_EQ(taxiway_runs(damaged), (std::vector<std::vector<std::size_t>>{{0}}));
}

TEST(ScaleBar, RoundLengthsNearAFifthOfTheWidth) {
    struct Case {
        double feet_per_px;
        int target_px;
        // The bar is as long as the rounded distance, not the target: 30 feet per pixel over 200
        // pixels is 6000 ft, rounded to 5000 ft, and 5000 / 30 gives 167 pixels.
        int feet_px;
        const char* feet_text;
        const char* metres_text;
    };
    const Case cases[] = {
        {10, 200, 200, "2000 ft", "500 m"},    // 2000 ft; 609.6 m goes to 500
        {30, 200, 167, "5000 ft", "2 km"},     // 6000 ft: nearer 5000 than 10000
        {1, 130, 100, "100 ft", "50 m"},       // 130 ft nearer 100 than 200; 39.6 m to 50
        {0.5, 300, 400, "200 ft", "50 m"},     // 150 ft again, 45.7 m to 50
        {400, 256, 250, "100000 ft", "20 km"}, // 102400 ft; 31.2 km goes to 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feet_text);
        const ScaleBarLength feet = scale_bar_feet(c.feet_per_px, c.target_px);
        EXPECT_EQ(feet.text, c.feet_text);
        EXPECT_EQ(feet.length_px, c.feet_px);
        EXPECT_EQ(scale_bar_metres(c.feet_per_px, c.target_px).text, c.metres_text);
    }
    // A zero or NaN scale, or a target of no pixels, must give an empty bar instead of a division
    // by zero or a meaningless text.
    EXPECT_EQ(scale_bar_feet(0, 200).length_px, 0);
    EXPECT_EQ(scale_bar_feet(std::nan(""), 200).text, "");
    EXPECT_EQ(scale_bar_metres(10, 0).length_px, 0);
}

TEST(FirstChartWindow, OnlyTheFirstRunGeometryOpensAtTwoThirdsCentred) {
    settings::SettingsRecord s =
        settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    EXPECT_TRUE(holds_first_run_geometry(s));
    // One changed coordinate is enough for the geometry to count as the user's own.
    s.chart_left += 15;
    EXPECT_FALSE(holds_first_run_geometry(s));
    // Two thirds of 1920 by 1050 is 1280 by 700, and half of what is left over, 320 and 175, goes
    // before it.
    EXPECT_EQ(first_chart_window({0, 0, 1920, 1050}), (ScreenRect{320, 175, 1280, 700}));
    // The area's own origin is added and fractions are dropped: 1280 gives 853, and 1920 + (1280 -
    // 853) / 2 is 2133; 1000 gives 666, and 24 + 334 / 2 is 191.
    EXPECT_EQ(first_chart_window({1920, 24, 1280, 1000}), (ScreenRect{2133, 191, 853, 666}));
}

} // namespace
} // namespace velquist::chart
