// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_renderer.h"
#include "geo/great_circle.h"
#include "geo/magnetic_variation.h"
#include "recording_canvas.h"
#include "support/chart_fixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

using testing::AirportBuilder;
using testing::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

// Drawing goes to a canvas that records operations instead of painting, so the tests can check
// order, colour, width and position exactly. Layers are told apart by their colour.
class ChartRendererTest : public ::testing::Test {
protected:
    // Clears the record first, so what is checked afterwards comes from this one drawing.
    // `disc_width` affects only the size of the parking discs; the default of 1000 gives a radius
    // of 10.
    void draw(const airportdb::AirportRecord& airport, std::int32_t disc_width = 1000) {
        canvas.ops.clear();
        Draw_Chart({canvas, To_Screen_Point, disc_width}, view, airport, options, grid);
    }

    // Uses the same transform as draw(), so a comparison with it checks which place on earth was
    // drawn, not the transform's own arithmetic.
    PixelPoint px(double lat, double lon) const { return To_Screen_Point(view, lat, lon); }

    // Returns copies, so the result stays valid after a later draw() clears the canvas.
    std::vector<RecordingCanvas::Op> lines_in(platform::Rgb colour) const {
        std::vector<RecordingCanvas::Op> found;
        for (const auto& op : canvas.of_kind(Kind::Line)) {
            if (op.colour == colour) {
                found.push_back(op);
            }
        }
        return found;
    }

    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Step 36 is the lowest at which the full chart is drawn. The tests count on a box with its
    // top at 47.01 N, its sides at 7.99 E and 8.01 E, and 1000 pixels each way, so one pixel is
    // 0.00002 degrees.
    ChartView view = testing::square_view(36);
    settings::DisplayOptions options = testing::all_options();
    geo::MagVarGrid grid;
    RecordingCanvas canvas;
};

// Points 0, 1 inside the box, 2 outside to the east, 3 and 4 outside on a line across it.
airportdb::AirportRecord full_airport() {
    // The first number of a path is its kind. Kinds 0 and 1 join two points by index; for kind 2
    // the last index is a parking spot instead. So GATE runs from point 0 to spot G1, and C from
    // point 3 to point 4, diagonally through the box.
    return AirportBuilder()
        .point(47.0, 7.995)
        .point(47.0, 8.005)
        .point(47.0, 8.02)
        .point(47.02, 7.98)
        .point(46.98, 8.02)
        .parking("G1", 47.004, 8.004)
        .path(0, 0, 1, "A")
        .path(0, 1, 2, "B")
        .path(0, 3, 4, "C")
        .path(1, 0, 1, "RW")
        .path(2, 0, 0, "GATE")
        .runway(testing::runway("09", "27", 47.002, 7.992, 47.002, 8.008, 92, 272, "110.3"))
        .build();
}

TEST_F(ChartRendererTest, BelowStep36OnlyTheNameIsDrawn) {
    const auto airport = full_airport();
    // 35 is the last step before the full chart and 1 the first at which anything is drawn; step 0
    // is checked at the end.
    for (const std::int16_t step : {1, 20, 35}) {
        SCOPED_TRACE(step);
        view.zoom_rate = step;
        draw(airport);
        ASSERT_EQ(canvas.ops.size(), 1u);
        EXPECT_EQ(canvas.ops[0].kind, Kind::Text);
        EXPECT_EQ(canvas.ops[0].text, "Test Field");
        EXPECT_EQ(canvas.ops[0].colour, platform::black);
        EXPECT_EQ(canvas.ops[0].x1, px(47.0, 8.0).x);
        EXPECT_EQ(canvas.ops[0].y1, px(47.0, 8.0).y);
    }
    // The step is still 35 from the loop, so with the name switched off nothing remains to draw.
    options.show_airport_name = 0;
    draw(airport);
    EXPECT_TRUE(canvas.ops.empty());
    // All options are on again, so the empty canvas must come from step 0 itself.
    view.zoom_rate = 0;
    options = testing::all_options();
    draw(airport);
    EXPECT_TRUE(canvas.ops.empty());
}

TEST_F(ChartRendererTest, FromStep36EveryLayerInOrder) {
    const auto airport = full_airport();
    for (const std::int16_t step : {36, 55}) {
        SCOPED_TRACE(step);
        view.zoom_rate = step;
        draw(airport);
        // Gives the position of the first matching operation, or the number of operations if none
        // matches. A missing layer thus gets the highest position and fails one of the ordering
        // checks below.
        auto first = [this](const std::function<bool(const RecordingCanvas::Op&)>& match) {
            return std::find_if(canvas.ops.begin(), canvas.ops.end(), match) - canvas.ops.begin();
        };
        const auto taxiway = first([](const auto& op) { return op.colour == taxiway_grey; });
        const auto parking = first([](const auto& op) { return op.kind == Kind::Ellipse; });
        const auto runway = first(
            [](const auto& op) { return op.kind == Kind::Line && op.colour == runway_green; });
        const auto feather = first([](const auto& op) { return op.colour == ils_yellow; });
        const auto name = first([](const auto& op) { return op.text == "Test Field"; });
        // Later operations paint over earlier ones, so this order decides what stays readable:
        // runways cover taxiways and discs, and the airport's name lies on top of everything.
        EXPECT_LT(taxiway, parking);
        EXPECT_LT(parking, runway);
        EXPECT_LT(runway, feather);
        EXPECT_LT(feather, name);
        EXPECT_EQ(name, static_cast<std::ptrdiff_t>(canvas.ops.size()) - 1);
        EXPECT_EQ(lines_in(taxiway_grey).size(), 5u) << "C crosses the box";
        EXPECT_EQ(canvas.of_kind(Kind::Ellipse).size(), 1u);
        EXPECT_EQ(lines_in(runway_green).size(), 1u);
        // One feather of three lines, because only the 09 end has a frequency.
        EXPECT_EQ(lines_in(ils_yellow).size(), 3u);
        for (const auto& op : lines_in(taxiway_grey)) {
            EXPECT_EQ(op.width, 2);
        }
        EXPECT_EQ(lines_in(runway_green)[0].width, 2);
        EXPECT_EQ(lines_in(ils_yellow)[0].width, 1);
        // The feathers and the name are drawn after the runways in other colours, yet the canvas
        // ends with the runway's green and a width of 1. Code that draws on the same canvas
        // afterwards starts from this state.
        EXPECT_EQ(canvas.colour(), runway_green);
        EXPECT_EQ(canvas.width(), 1);
    }
}

TEST_F(ChartRendererTest, LayerFlagsSwitchTheirLayers) {
    const auto airport = full_airport();
    // show_taxiway_ids stays on, so the check that "A" is gone shows that a label is not drawn
    // without its taxiway layer.
    options.show_taxiways = 0;
    options.show_gates = 0;
    options.show_ils = 0;
    options.show_airport_name = 0;
    draw(airport);
    EXPECT_TRUE(lines_in(taxiway_grey).empty());
    EXPECT_TRUE(canvas.of_kind(Kind::Ellipse).empty());
    EXPECT_TRUE(lines_in(ils_yellow).empty());
    EXPECT_FALSE(has(canvas.texts(), "Test Field"));
    EXPECT_FALSE(has(canvas.texts(), "A"));
    // The runway layer has no flag of its own.
    EXPECT_EQ(lines_in(runway_green).size(), 1u);
}

TEST_F(ChartRendererTest, SegmentsTouchingTheBoxInsideAreDrawn) {
    draw(full_airport());
    const auto lines = lines_in(taxiway_grey);
    // Both ends must match exactly, so this also checks that segments are passed on unclipped: the
    // end at 8.02 keeps its own pixel, x = (8.02 - 7.99) / 0.02 * 1000 = 1500, well outside the
    // window.
    auto drawn = [&lines](PixelPoint a, PixelPoint b) {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& op) {
            return op.x1 == a.x && op.y1 == a.y && op.x2 == b.x && op.y2 == b.y;
        });
    };
    EXPECT_TRUE(drawn(px(47.0, 7.995), px(47.0, 8.005)));
    EXPECT_TRUE(drawn(px(47.0, 8.005), px(47.0, 8.02)));
    EXPECT_TRUE(drawn(px(47.02, 7.98), px(46.98, 8.02))) << "both ends outside, crossing";
    EXPECT_TRUE(drawn(px(47.0, 7.995), px(47.004, 8.004))) << "path to the parking spot";

    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2;
        bool drawn;
    };
    // A segment must pass through the inside of the box; touching its edge is not enough. The
    // corner case goes from 47.02, 8.0 to 47.0, 8.02 and meets the box only at 47.01, 8.01. The
    // edge-to-edge case also starts and ends on the border but crosses the inside, so it is drawn.
    for (const Case c : {
             Case{"long, across the box north to south", 47.05, 8.001, 46.95, 8.001, true},
             {"from edge to edge through the inside", 47.01, 8.0, 47.0, 8.01, true},
             {"passing east of the box", 47.05, 8.02, 46.95, 8.02, false},
             {"beside the box, its extension crossing", 47.03, 8.0, 47.02, 8.0, false},
             {"along the top edge", 47.01, 7.98, 47.01, 8.02, false},
             {"through a corner only", 47.02, 8.0, 47.0, 8.02, false},
         }) {
        SCOPED_TRACE(c.name);
        // The airport's own position is put at 0, 0, far from the box, so the segment's position
        // alone decides whether it is drawn.
        draw(AirportBuilder()
                 .point(c.lat1, c.lon1)
                 .point(c.lat2, c.lon2)
                 .path(0, 0, 1, "T")
                 .at(0, 0)
                 .build());
        EXPECT_EQ(lines_in(taxiway_grey).size(), c.drawn ? 1u : 0u);
        // The label goes with its line: a segment that is left out must not leave its name behind.
        EXPECT_EQ(has(canvas.texts(), "T"), c.drawn);
    }
}

TEST_F(ChartRendererTest, OnlyNamedTaxiwaysAreLabelled) {
    const auto airport = AirportBuilder()
                             .point(46.999, 7.995)
                             .point(47.001, 8.005)
                             .parking("P", 47.004, 8.004)
                             .path(0, 0, 1, "A")
                             .path(1, 0, 1, "RW")
                             .path(2, 0, 0, "GATE")
                             .path(0, 0, 1, " ")
                             .path(0, 0, 1, "")
                             .path(0, 0, 1, "  ")
                             .build();
    options.show_airport_name = 0;
    // Hides the parking layer and with it the label "P", but not the path leading to the spot:
    // that belongs to the taxiways, hence six lines below.
    options.show_gates = 0;
    draw(airport);
    EXPECT_EQ(lines_in(taxiway_grey).size(), 6u);
    // An empty name and a single space both count as no name, while two spaces are a name and are
    // drawn as they stand. Kinds 1 and 2 get no label even though they carry a text.
    EXPECT_EQ(canvas.texts(), (std::vector<std::string>{"A", "  "}));
    for (const auto& op : canvas.of_kind(Kind::Text)) {
        EXPECT_EQ(op.colour, platform::black);
    }
    options.show_taxiway_ids = 0;
    draw(airport);
    EXPECT_TRUE(canvas.texts().empty());
}

TEST_F(ChartRendererTest, TaxiwayNameSitsHalfWayAlongTheGreatCircle) {
    // Fine enough that a pixel is 0.0000002 degrees: the label's place in feet shows.
    view.view_left = 7.9999;
    // A span of 0.0002 degrees over 1000 pixels.
    view.view_right = 8.0001;
    view.view_top = 47.0001;
    view.view_bottom = 46.9999;
    // 6080 feet to the nautical mile and 60 miles to the degree: 14 feet are about 0.0000384
    // degrees.
    const double fourteen_feet_north = 47.0 + 14.0 / 6080 / 60;
    // T0 starts and ends at the same point, which covers a path of length zero.
    const auto airport = AirportBuilder()
                             .point(47.0, 8.0)
                             .point(fourteen_feet_north, 8.0)
                             .path(0, 0, 1, "T14")
                             .path(0, 0, 0, "T0")
                             .build();
    options.show_airport_name = 0;
    draw(airport);
    const auto texts = canvas.of_kind(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // Pins the length the label's place is derived from; if the distance came out differently, the
    // 7 feet expected below would be wrong.
    ASSERT_EQ(geo::distance_feet(47.0, 8.0, fourteen_feet_north, 8.0), 14);
    // 7 feet north of the start, at 5 decimals.
    EXPECT_EQ(texts[0].text, "T14");
    // 7 feet are 0.0000192 degrees, rounded to 0.00002. That puts the label at y = 400, while the
    // unrounded place would be at 404, so the rounding itself is checked.
    EXPECT_EQ((PixelPoint{texts[0].x1, texts[0].y1}), px(47.00002, 8.0));
    // With no length to halve, the label sits on the point.
    EXPECT_EQ(texts[1].text, "T0");
    EXPECT_EQ((PixelPoint{texts[1].x1, texts[1].y1}), px(47.0, 8.0));
}

// Along a meridian the course's cosine can round a step below -1; the label must still sit half
// way down the segment, not north of its start.
TEST_F(ChartRendererTest, SouthRunningNamesSitOnTheirSegments) {
    options.show_airport_name = 0;
    // Nineteen meridians from 7.991 to 8.009, all inside the box, because whether the cosine
    // rounds past -1 depends on the exact coordinates and a single longitude might miss it.
    for (int i = 0; i < 19; ++i) {
        const double lon = 7.991 + i * 0.001;
        SCOPED_TRACE(lon);
        draw(AirportBuilder().point(47.008, lon).point(46.992, lon).path(0, 0, 1, "S").build());
        const auto texts = canvas.of_kind(Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        // Half way between 47.008 and 46.992. One pixel of tolerance, 0.00002 degrees, leaves room
        // for the label's position being rounded to 5 decimals.
        const PixelPoint mid = px(47.0, lon);
        EXPECT_NEAR(texts[0].x1, mid.x, 1);
        EXPECT_NEAR(texts[0].y1, mid.y, 1);
    }
}

TEST_F(ChartRendererTest, ParkingDiscsSizedByTheGivenWidth) {
    // TOP lies exactly on the box's upper edge and LEFT on its left edge, so neither is drawn. The
    // spot without a name gets a disc but no label, which is why two discs and one label are
    // expected.
    const auto airport = AirportBuilder()
                             .parking("G1", 47.004, 8.004)
                             .parking("TOP", 47.01, 8.0)
                             .parking("LEFT", 47.0, 7.99)
                             .parking("", 47.002, 7.996)
                             .build();
    options.show_airport_name = 0;
    struct Case {
        std::int32_t width;
        int radius;
    };
    // The radius is a hundredth of the width with halves rounded to the even number: 250 gives 2.5
    // and so 2, 350 gives 3.5 and so 4.
    for (const Case c : {Case{250, 2}, {350, 4}, {1000, 10}}) {
        SCOPED_TRACE(c.width);
        draw(airport, c.width);
        const auto discs = canvas.of_kind(Kind::Ellipse);
        ASSERT_EQ(discs.size(), 2u) << "spots on the box's edges are not drawn";
        const PixelPoint centre = px(47.004, 8.004);
        // An ellipse is recorded by its bounding box, centre minus radius to centre plus radius.
        // Discs come in the order of the parking list, so the first is G1.
        EXPECT_EQ(discs[0].x1, centre.x - c.radius);
        EXPECT_EQ(discs[0].y1, centre.y - c.radius);
        EXPECT_EQ(discs[0].x2, centre.x + c.radius);
        EXPECT_EQ(discs[0].y2, centre.y + c.radius);
        EXPECT_EQ(discs[0].colour, parking_brown);
        EXPECT_EQ(discs[0].fill, parking_brown);
        EXPECT_EQ(discs[0].width, 2);
        const auto labels = canvas.of_kind(Kind::Text);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, "G1");
        EXPECT_EQ((PixelPoint{labels[0].x1, labels[0].y1}), centre);
        EXPECT_EQ(labels[0].colour, platform::black);
    }
}

TEST_F(ChartRendererTest, RunwayLabelsFollowTheFlags) {
    const auto airport =
        AirportBuilder()
            .runway(testing::runway("09", "27", 47.002, 7.992, 47.002, 8.008, 92, 272, "110.3"))
            .runway(testing::runway("05", "23", 46.995, 7.995, 47.005, 8.005, 5, 185))
            .build();
    options.show_airport_name = 0;
    options.show_ils = 0;
    struct Case {
        const char* name;
        bool ids, headings, freq;
        std::vector<std::string> labels;
    };
    // A label is the identifier followed by the heading and the frequency, each with two spaces in
    // front. The spaces stay when the identifier is off, as in "  92*", and a heading gets no
    // leading zeros. An end left with no text draws no label, so frequencies alone give one label
    // for four ends.
    for (const Case& c : {
             Case{
                 "all", true, true, true, {"09  92*  110.3 Mhz", "27  272*", "05  5*", "23  185*"}},
             {"identifiers", true, false, false, {"09", "27", "05", "23"}},
             {"headings", false, true, false, {"  92*", "  272*", "  5*", "  185*"}},
             {"frequencies, empty ends draw nothing", false, false, true, {"  110.3 Mhz"}},
             {"identifiers and frequencies",
              true,
              false,
              true,
              {"09  110.3 Mhz", "27", "05", "23"}},
             {"none", false, false, false, {}},
         }) {
        SCOPED_TRACE(c.name);
        options.show_runway_ids = c.ids ? settings::vb_true : settings::vb_false;
        options.show_runway_headings = c.headings ? settings::vb_true : settings::vb_false;
        options.show_ils_freq = c.freq ? settings::vb_true : settings::vb_false;
        draw(airport);
        // Compares order as well as content: runway by runway, first end before second.
        EXPECT_EQ(canvas.texts(), c.labels);
        EXPECT_EQ(lines_in(runway_green).size(), 2u);
    }
    options.show_runway_ids = options.show_runway_headings = options.show_ils_freq =
        settings::vb_true;
    draw(airport);
    const auto texts = canvas.of_kind(Kind::Text);
    ASSERT_EQ(texts.size(), 4u);
    // Each label is anchored at its own end of the runway, not at the middle.
    EXPECT_EQ((PixelPoint{texts[0].x1, texts[0].y1}), px(47.002, 7.992));
    EXPECT_EQ((PixelPoint{texts[1].x1, texts[1].y1}), px(47.002, 8.008));
    // Runways have no box test: one far outside is still drawn (and clipped by the surface).
    const auto far = AirportBuilder()
                         .runway(testing::runway("18", "36", 48.0, 9.0, 48.1, 9.0, 180, 360))
                         .build();
    draw(far);
    EXPECT_EQ(lines_in(runway_green).size(), 1u);
}

TEST_F(ChartRendererTest, FeathersPointAlongTheApproach) {
    options.show_airport_name = 0;
    options.show_runway_ids = options.show_runway_headings = options.show_ils_freq = 0;
    // Collects where each yellow line starts. Three lines make up a feather, so these are its
    // corners in drawing order, and a change in that order fails the comparisons below.
    auto feather = [this]() {
        std::vector<PixelPoint> corners;
        for (const auto& op : lines_in(ils_yellow)) {
            corners.push_back({op.x1, op.y1});
        }
        return corners;
    };
    // True heading 185: courses 0 and 10 from the end.
    const std::vector<PixelPoint> end1{px(47.0, 8.0), px(47.00493, 8.0), px(47.00486, 8.00126)};
    // The feather points back along the approach: 185 - 180 = 5, spread by 5 degrees to each side.
    // The corner on course 0 is 0.00493 degrees north. On course 10 that becomes 0.00493 * cos 10
    // = 0.00486 north and 0.00493 * sin 10 / cos 47 = 0.00126 east.
    draw(AirportBuilder()
             .runway(testing::runway("19", "01", 47.0, 8.0, 46.99, 7.99, 185, 5, "109.5"))
             .build());
    EXPECT_EQ(feather(), end1);

    // The variation at the end is added: magnetic 180 there is true 185.
    grid.values[(47 + 90) + 8 * 181] = 911;
    // The grid holds 181 latitudes for each longitude, starting at -90, so 47 N, 8 E is entry 137
    // + 1448 = 1585. Magnetic 180 must then give the same three corners as true 185 did with an
    // empty grid.
    draw(AirportBuilder()
             .runway(testing::runway("18", "36", 47.0, 8.0, 46.99, 7.99, 180, 360, "109.5"))
             .build());
    EXPECT_EQ(feather(), end1);
    // Without this reset the variation would also turn the feather of the next runway, whose end
    // lies close to the same grid entry.
    grid = {};

    // The opposite end uses its own heading and frequency: true 175, courses 350 and 360.
    draw(AirportBuilder()
             .runway(testing::runway("01", "19", 46.99, 7.99, 47.004, 8.004, 5, 175, "", "111.1"))
             .build());
    // The mirror image of the first feather: 0.00126 degrees to the west instead of the east. The
    // lower course is drawn first, so here the slanted corner comes before the one due north.
    EXPECT_EQ(feather(), (std::vector<PixelPoint>{px(47.004, 8.004), px(47.00886, 8.00274),
                                                  px(47.00893, 8.004)}));
    EXPECT_EQ(lines_in(ils_yellow)[0].width, 1);

    // No frequency or an end outside the box: no feather.
    draw(AirportBuilder()
             .runway(testing::runway("01", "19", 47.0, 8.0, 47.004, 8.004, 5, 175))
             .runway(testing::runway("02", "20", 47.02, 8.0, 47.03, 8.0, 5, 175, "110.1", "110.1"))
             .build());
    // The first runway lies in the box but has no frequency; the second has one at both ends, but
    // they lie at 47.02 and 47.03, north of the box. Each condition alone is enough to suppress
    // the feather.
    EXPECT_TRUE(feather().empty());
}

TEST_F(ChartRendererTest, DrawsThroughTheGivenTransform) {
    // Page and window sizes differ, and the page isn't square, so a position computed with the
    // wrong size can't match by chance.
    view.page_width_px = 2000;
    view.page_height_px = 3000;
    const auto airport = full_airport();
    canvas.ops.clear();
    // Calls Draw_Chart directly because draw() is tied to the screen transform. The page's width
    // is passed for the discs, so their radius grows to 2000 / 100 = 20.
    Draw_Chart({canvas, To_Page_Point, view.page_width_px}, view, airport, options, grid);
    const auto discs = canvas.of_kind(Kind::Ellipse);
    ASSERT_EQ(discs.size(), 1u);
    const PixelPoint centre = To_Page_Point(view, 47.004, 8.004);
    EXPECT_EQ(discs[0].x1, centre.x - 20);
    EXPECT_EQ(discs[0].y2, centre.y + 20);
    // The airport's name is the last text drawn.
    const auto name = canvas.of_kind(Kind::Text).back();
    EXPECT_EQ((PixelPoint{name.x1, name.y1}), To_Page_Point(view, 47.0, 8.0));
}

// A runway from 179.995 E to 179.997 W, seen from a box on either side of the 180th meridian: the
// end across the meridian is 0.008 degrees away, not 359.992.
TEST_F(ChartRendererTest, RunwaysAcrossTheAntimeridianFromBothSides) {
    options.show_runway_headings = options.show_ils_freq = 0;
    options.show_airport_name = 0;
    const auto airport =
        AirportBuilder()
            .at(-16.4, 179.999)
            .runway(testing::runway("9", "27", -16.4, 179.995, -16.4, -179.997, 101, 281))
            .build();
    view.view_top = -16.39;
    view.view_bottom = -16.41;
    struct Case {
        const char* name;
        double box_left;
        int x1, x2;
    };
    // Pixels are the distance from the box's left edge times 50000. From 179.988 the ends are
    // 0.007 and 0.015 degrees away, giving 350 and 750. The left edge -180.008 is the same
    // meridian as 179.992, so there the ends are 0.003 and 0.011 away, giving 150 and 550.
    for (const Case c : {
             Case{"box centred east of the meridian", 179.988, 350, 750},
             {"box centred on the meridian", 179.99, 250, 650},
             {"box centred west of the meridian", -180.008, 150, 550},
         }) {
        SCOPED_TRACE(c.name);
        // The edges are not wrapped to the range -180 to 180: the right edge reaches 180.01 in one
        // case and the left edge is -180.008 in another. The transforms have to bring longitudes
        // to the box's side of the meridian, not the other way round.
        view.view_left = c.box_left;
        view.view_right = c.box_left + 0.02;
        for (const PointTransform transform : {To_Screen_Point, To_Page_Point}) {
            // With the page as large as the window, both transforms must give the same pixels, so
            // one set of expected numbers serves both.
            view.page_width_px = view.view_width_px;
            view.page_height_px = view.view_height_px;
            canvas.ops.clear();
            Draw_Chart({canvas, transform, 1000}, view, airport, options, grid);
            const auto runways = lines_in(runway_green);
            ASSERT_EQ(runways.size(), 1u);
            EXPECT_EQ(runways[0].x1, c.x1);
            EXPECT_EQ(runways[0].x2, c.x2);
            EXPECT_EQ(runways[0].y1, 500);
            const auto labels = canvas.of_kind(Kind::Text);
            ASSERT_EQ(labels.size(), 2u);
            // The label must move across the meridian together with the end it names.
            EXPECT_EQ(labels[1].text, "27");
            EXPECT_EQ(labels[1].x1, c.x2);
        }
    }
}

TEST_F(ChartRendererTest, DamagedRecordsDrawWhatTheyCan) {
    // Undamaged, this draws one taxiway, one disc and one runway. The cases that only add a bad
    // path must leave those numbers unchanged.
    const auto base =
        AirportBuilder()
            .point(47.0, 7.995)
            .point(47.0, 8.005)
            .parking("G1", 47.004, 8.004)
            .path(0, 0, 1, "OK")
            .runway(testing::runway("09", "27", 47.002, 7.992, 47.002, 8.008, 92, 272))
            .build();
    struct Case {
        const char* name;
        std::function<void(airportdb::AirportRecord&)> damage;
        std::size_t taxiways, discs, runways;
    };
    const std::vector<Case> cases{
        {"point beyond the list",
         [](auto& r) {
             // Only points 0 and 1 exist, so the new path ends just past the list. It is left out,
             // and the good path is still drawn.
             r.taxi_paths.elements.push_back({0, 0, 2, "X"});
         },
         1, 1, 1},
        {"negative point",
         [](auto& r) {
             r.taxi_paths.elements.push_back({1, -1, 1, "X"});
         },
         1, 1, 1},
        {"parking beyond the list",
         [](auto& r) {
             // For kind 2 the last index refers to the parking list, which holds spot 0 alone.
             // Index 1 would be valid as a point, so this catches a check against the wrong list.
             r.taxi_paths.elements.push_back({2, 0, 1, "X"});
         },
         1, 1, 1},
        {"unknown kind",
         [](auto& r) {
             r.taxi_paths.elements.push_back({3, 0, 1, "X"});
         },
         1, 1, 1},
        {"point stored but beyond its count",
         [](auto& r) {
             // With a count of 1, point 1 is still stored but no longer valid, so the good path
             // from 0 to 1 disappears. The added path from point 0 to itself is drawn instead: the
             // one taxiway expected here is X, not OK.
             r.taxi_point_count = 1;
             r.taxi_paths.elements.push_back({0, 0, 0, "X"});
         },
         1, 1, 1},
        {"counts beyond the stored elements",
         [](auto& r) {
             // The counts promise far more than is stored, so drawing must be bounded by the lists
             // themselves as well as by the counts.
             r.taxi_path_count = 1000;
             r.parking_count = 1000;
             r.runway_count = 1000;
             r.taxi_point_count = 1000;
         },
         1, 1, 2},
        {"negative counts",
         [](auto& r) {
             // A negative count draws nothing from its list, although the elements are still
             // there.
             r.taxi_path_count = -5;
             r.parking_count = -5;
             r.runway_count = -5;
         },
         0, 0, 0},
        {"absent lists",
         [](auto& r) {
             // The counts stay positive here, so the empty lists must be noticed by their own
             // size. The path is still stored, but with no points to join it has nothing to draw.
             r.taxi_points = {};
             r.parkings = {};
             r.runways = {};
         },
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so no damage carries over to the next.
        auto airport = base;
        c.damage(airport);
        // Brings the count up to date with an added path. Otherwise that path would not be looked
        // at and its case would pass without testing anything. Negative counts and the count of
        // 1000 are damage in themselves and are left alone.
        if (airport.taxi_path_count > 0 && airport.taxi_path_count < 1000) {
            airport.taxi_path_count = static_cast<std::int32_t>(airport.taxi_paths.elements.size());
        }
        draw(airport);
        EXPECT_EQ(lines_in(taxiway_grey).size(), c.taxiways);
        EXPECT_EQ(canvas.of_kind(Kind::Ellipse).size(), c.discs);
        EXPECT_EQ(lines_in(runway_green).size(), c.runways);
    }
}

TEST(ChartRenderer, ParkingRadiusRoundsHalfToEven) {
    struct Case {
        std::int32_t width;
        std::int32_t radius;
    };
    // 2.5 goes down to 2 and 3.5 up to 4, while 8.49 and 8.51 go to the nearest number, 8 and 9. A
    // width below 50, such as 49, gives a radius of 0, as does a width of 0.
    for (const Case c : {Case{250, 2}, {350, 4}, {800, 8}, {849, 8}, {851, 9}, {49, 0}, {0, 0}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(parking_radius(c.width), c.radius);
    }
}

} // namespace
} // namespace velquist::chart
