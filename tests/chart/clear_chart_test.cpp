// SPDX-License-Identifier: GPL-3.0-or-later
// The Clear chart through the recording canvas: what it promises a pilot, checked on the drawn
// primitives rather than on the renderer's own bookkeeping.
#include "chart/clear_aircraft.h"
#include "chart/clear_renderer.h"
#include "chart/proportional_view.h"
#include "demo_airports.h"
#include "geo/angles.h"
#include "hub_airport.h"
#include "recording_canvas.h"
#include "support/chart_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace velquist::chart {
namespace {

using testing::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

// A degree of latitude is 60 nautical miles of 1852 m; a foot is 0.3048 m.
constexpr double metres_per_degree = 60 * 1852.0;

// Reaches the wanted zoom by single steps from the opening view, so the test uses the same Zoom_In
// and Zoom_Out path as any other caller. Only one of the two loops has work to do, depending on
// which side of the step the opening view lies. If zooming is refused before the step is reached,
// the view is returned as far as it got, with no failure raised.
ChartView at_step(double lat, double lon, std::int16_t step, int width, int height) {
    ChartView view = testing::opening_view(lat, lon, width, height);
    // The zoom happens in the condition, so the body is empty. The comparison comes first, which
    // keeps the view from being zoomed once more after the step is reached, and a false result
    // from Zoom_In ends the loop instead of letting it spin.
    while (view.zoom_rate < step && Zoom_In(view)) {
    }
    while (view.zoom_rate > step && Zoom_Out(view)) {
    }
    return view;
}

// The canvas is given the view's own pixel size, so the view passed in decides the size of the
// picture. Without an aircraft argument the chart is drawn with none, and the default grid is an
// empty-constructed one.
RecordingCanvas draw_clear(const ChartView& view, const airportdb::AirportRecord& airport,
                           const AircraftState* aircraft = nullptr,
                           const geo::MagVarGrid& grid = geo::MagVarGrid()) {
    RecordingCanvas canvas;
    Draw_Clear_Chart(canvas, view, view.view_width_px, view.view_height_px, airport,
                     testing::every_layer(), grid, aircraft);
    return canvas;
}

// Every text drawn in a colour other than the halo's: the labels a pilot reads.
std::vector<RecordingCanvas::Op> labels(const RecordingCanvas& canvas) {
    std::vector<RecordingCanvas::Op> found;
    for (const RecordingCanvas::Op& op : canvas.of_kind(Kind::Text)) {
        // Text in the halo colour is left out because it would otherwise count as labels of its
        // own, and a label lying on its halo would be reported as an overlap.
        if (op.colour != clear_label_halo) {
            found.push_back(op);
        }
    }
    return found;
}

// Pairs of drawn labels whose text boxes overlap, as the canvas measures them.
std::vector<std::string> overlapping(const RecordingCanvas& canvas) {
    const std::vector<RecordingCanvas::Op> drawn = labels(canvas);
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a label with itself.
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const auto& a = drawn[i];
            const auto& b = drawn[j];
            const int aw = canvas.text_width(a.text);
            const int bw = canvas.text_width(b.text);
            const int h = canvas.text_height();
            // The comparisons are strict, so boxes that only touch do not count. A label at x 10
            // with width 20 ends at 30, and one starting at x 30 fails 30 < 30 and passes as
            // separate. Both axes must overlap for a pair to be reported.
            if (a.x1 < b.x1 + bw && b.x1 < a.x1 + aw && a.y1 < b.y1 + h && b.y1 < a.y1 + h) {
                pairs.push_back(a.text + " / " + b.text);
            }
        }
    }
    return pairs;
}

TEST(ClearChart, NoTwoLabelsOverlapOnTheHubOrAnyDemoAirportAtAnyStep) {
    const auto demo = testing::scan_demo_airports(VELQUIST_DEMO_SIM);
    // The assertion ends the test here, before the result is dereferenced on the next line.
    ASSERT_TRUE(demo);
    std::vector<airportdb::AirportRecord> airports = demo->airports;
    airports.push_back(testing::hub_airport());
    int labels_seen = 0;
    for (const airportdb::AirportRecord& a : airports) {
        for (std::int16_t step = 30; step <= 45; ++step) {
            SCOPED_TRACE(a.icao + " step " + std::to_string(step));
            const ChartView view = at_step(a.latitude, a.longitude, step, 1000, 750);
            // The aircraft stands on the airport's own position, so its symbol and label compete
            // for room with the airport's labels at every step.
            const AircraftState here = testing::aircraft_at(a.latitude, a.longitude, 30);
            const RecordingCanvas canvas = draw_clear(view, a, &here, demo->grid);
            // Comparing with an empty list, rather than checking a flag, makes a failure print the
            // names of the colliding pairs.
            EXPECT_EQ(overlapping(canvas), std::vector<std::string>{});
            labels_seen += static_cast<int>(labels(canvas).size());
        }
    }
    // A chart with no labels has no overlaps either, so this total keeps the test from passing on
    // empty pictures.
    EXPECT_GT(labels_seen, 500);
}

// The aircraft's symbol and label come first: no airport label stands over either. The airport's
// drawing depends on the aircraft only through what it takes (the places it refuses to labels,
// the scale's corners it covers), so a kept picture lasts while the aircraft moves and takes the
// same, and must be drawn again when it takes other places.
TEST(ClearChart, TheAirportsDrawingDependsOnTheAircraftOnlyThroughWhatItTakes) {
    const airportdb::AirportRecord hub = testing::hub_airport();
    const ChartView view = testing::hub_opening_view();
    // Keeps the drawn primitives together with the layout returned by the same call, so that the
    // next step can compare the pictures and also ask the old layout about the new aircraft.
    struct Drawing {
        std::vector<RecordingCanvas::Op> ops;
        ClearAirportLayout layout;
    };
    // Draws the airport part alone. The aircraft is passed in only as an influence on the layout,
    // which is what lets two drawings be compared while the aircraft moves.
    auto airport = [&](const AircraftState* aircraft) {
        RecordingCanvas canvas;
        ClearAirportLayout layout =
            Draw_Clear_Airport(canvas, view, view.view_width_px, view.view_height_px, hub,
                               testing::every_layer(), geo::MagVarGrid(), aircraft);
        return Drawing{std::move(canvas.ops), std::move(layout)};
    };
    // Places an aircraft by fractions of the view: 0, 0 is the top left and 1, 1 the bottom right.
    // Latitude falls going down because view_bottom minus view_top is negative.
    auto at = [&](double across, double down, std::int16_t heading) {
        return testing::aircraft_at(view.view_top + down * (view.view_bottom - view.view_top),
                                    view.view_left + across * (view.view_right - view.view_left),
                                    heading);
    };
    auto text_box = [](const RecordingCanvas& canvas, const RecordingCanvas::Op& label) {
        return PixelBox{label.x1, label.y1, label.x1 + canvas.text_width(label.text),
                        label.y1 + canvas.text_height()};
    };
    // Screen positions have to be computed on the view fitted to the surface's proportions. The
    // raw view would put the expected symbol somewhere other than where it is drawn.
    const ChartView on_surface = proportional_view(view, view.view_width_px, view.view_height_px);
    // Walks across the crowded middle in steps of a pixel or two, turning now and then.
    int same = 0;
    int other = 0;
    const AircraftState start = at(0.45, 0.5, 40);
    Drawing before = airport(&start);
    // Over 60 steps the aircraft moves from 0.45 to 0.54 across and from 0.5 to 0.458 down. The
    // heading uses integer division, so it stays at 40 through step 7, becomes 41 at step 8 and
    // ends at 47.
    for (int step = 1; step <= 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const AircraftState now =
            at(0.45 + step * 0.0015, 0.5 - step * 0.0007, static_cast<std::int16_t>(40 + step / 8));
        const Drawing drawn = airport(&now);
        // Asks the previous layout what the moved aircraft would take and compares that with what
        // the layout recorded for the aircraft it was drawn with. Equality is the condition under
        // which a kept picture may be reused.
        const bool takes_the_same =
            clear_aircraft_takes(before.layout, &now) == before.layout.taken;
        // Checks both directions: the same places taken must give identical primitives, and
        // different places must give a different picture. The second half catches a layout that
        // reports a change when nothing drawn depends on it.
        EXPECT_EQ(drawn.ops == before.ops, takes_the_same);
        // A fresh layout asked about its own aircraft must return exactly what it recorded,
        // otherwise a picture would look outdated as soon as it was drawn.
        EXPECT_EQ(clear_aircraft_takes(drawn.layout, &now), drawn.layout.taken);
        ++(takes_the_same ? same : other);
        const RecordingCanvas full = draw_clear(view, hub, &now);
        EXPECT_EQ(overlapping(full), std::vector<std::string>{});
        // The box is worked out independently of the drawn primitives, from the screen point and
        // the heading, with the heading normalized first.
        const PixelBox symbol =
            clear_aircraft_symbol(To_Screen_Point(on_surface, now.latitude, now.longitude),
                                  geo::normalize_heading(now.heading))
                .box;
        int here_labels = 0;
        for (const auto& label : labels(full)) {
            // The aircraft's own label is counted rather than tested against the symbol.
            // Collisions between that label and the airport's are already covered by the overlap
            // check on the full chart.
            if (label.text == "You are Here") {
                ++here_labels;
            } else {
                EXPECT_FALSE(text_box(full, label).overlaps(symbol)) << label.text;
            }
        }
        EXPECT_EQ(here_labels, 1);
        // The reference moves on at every step, whether or not the places changed, so each
        // comparison is between neighbouring positions and not with the start of the walk.
        before = drawn;
    }
    // Both outcomes must occur several times, since a walk that only ever kept or only ever
    // changed the places would leave half of the rule untested.
    EXPECT_GT(same, 5);
    EXPECT_GT(other, 5);
    // With no aircraft nothing is taken; one over the middle takes some labels' places.
    const Drawing alone = airport(nullptr);
    EXPECT_EQ(clear_aircraft_takes(alone.layout, nullptr), ClearAircraftTaken{});
    // Here the earlier drawing is the one from the last step of the walk, with the aircraft still
    // near the middle.
    EXPECT_FALSE(before.layout.taken.labels.empty());
    EXPECT_FALSE(alone.ops == before.ops);
    // A corner the aircraft covers holds no scale: its lengths are written elsewhere.
    const std::regex length_text(R"(\d+ (ft|m|km))");
    // Three hundredths in from the left and from the bottom, so the aircraft sits in the lower
    // left corner.
    const AircraftState in_corner = at(0.03, 0.97, 0);
    // Proves the position really covers a corner; without that, the check on where the lengths are
    // written would mean nothing. The question is put to the layout drawn without an aircraft.
    ASSERT_NE(clear_aircraft_takes(alone.layout, &in_corner).corners, 0U);
    int lengths = 0;
    for (const auto& label : labels(draw_clear(view, hub, &in_corner))) {
        if (std::regex_match(label.text, length_text)) {
            ++lengths;
            // No length may start in the lower left quarter of the picture; screen y grows
            // downwards, so a large y1 means low.
            EXPECT_FALSE(label.x1 < view.view_width_px / 2 && label.y1 > view.view_height_px / 2);
        }
    }
    // Both lengths must still be present, so dropping the scale instead of moving it fails.
    EXPECT_EQ(lengths, 2);
}

// A degree of longitude is much shorter than one of latitude this far north, so a chart that
// scaled both alike would stretch the square sideways.
TEST(ClearChart, ASquareAt78NorthIsDrawnSquare) {
    const double lat = 78.0;
    const double lon = 15.5;
    const double dlat = 1000 / metres_per_degree;
    // The sides are 1000 m. That is about 0.0090 degrees of latitude, but about 0.0433 degrees of
    // longitude, because the cosine at the square's middle latitude is about 0.208.
    const double dlon = 1000 / (metres_per_degree * std::cos((lat + dlat / 2) * geo::pi / 180));
    const airportdb::AirportRecord square = testing::AirportBuilder()
                                                .at(lat + dlat / 2, lon + dlon / 2)
                                                .point(lat, lon)
                                                .point(lat, lon + dlon)
                                                .point(lat + dlat, lon + dlon)
                                                .point(lat + dlat, lon)
                                                .path(0, 0, 1)
                                                .path(0, 1, 2)
                                                .path(0, 2, 3)
                                                .path(0, 3, 0)
                                                .build();
    // One wide and one tall surface, so that the proportions are shown not to depend on the shape
    // of the window.
    for (const auto& [width, height] : {std::pair(1000, 750), std::pair(600, 900)}) {
        SCOPED_TRACE(width);
        const ChartView view = at_step(lat + dlat / 2, lon + dlon / 2, 42, width, height);
        const RecordingCanvas canvas = draw_clear(view, square);
        std::vector<RecordingCanvas::Op> sides;
        for (const auto& op : canvas.of_kind(Kind::Line)) {
            if (op.colour == clear_taxiway_grey) {
                sides.push_back(op);
            }
        }
        // The indexing below needs all four sides, and relies on them being drawn in the order the
        // paths were added: south, east, north, west.
        ASSERT_EQ(sides.size(), 4u);
        const double south = sides[0].x2 - sides[0].x1;
        // The east side runs from south to north, and screen y grows downwards, so its start has
        // the larger y and the difference is positive.
        const double east = sides[1].y1 - sides[1].y2;
        // A side of more than 50 pixels makes the one-pixel tolerances below a tight test; on a
        // tiny square they would accept nearly anything.
        EXPECT_GT(south, 50);
        EXPECT_NEAR(east, south, 1.0);
        EXPECT_NEAR(sides[0].y1, sides[0].y2, 1.0);
        EXPECT_NEAR(sides[1].x1, sides[1].x2, 1.0);
        // South-west to north-east, and south-east to north-west.
        EXPECT_NEAR(std::hypot(sides[1].x2 - sides[0].x1, sides[1].y2 - sides[0].y1),
                    std::hypot(sides[2].x2 - sides[1].x1, sides[2].y2 - sides[1].y1), 1.0);
    }
}

TEST(ClearChart, TheAircraftAloneIsMagentaDrawnLastWithItsLabel) {
    const airportdb::AirportRecord hub = testing::hub_airport();
    for (const std::int16_t heading : {0, 77, -135}) {
        SCOPED_TRACE(heading);
        const AircraftState here =
            testing::aircraft_at(testing::hub_latitude, testing::hub_longitude, heading);
        const RecordingCanvas canvas = draw_clear(testing::hub_opening_view(), hub, &here);
        // The size of the list stands for "not found yet", which lets the loop use std::min to
        // keep the first index and tell whether the aircraft has begun.
        std::size_t first_aircraft = canvas.ops.size();
        for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
            const auto& op = canvas.ops[i];
            // A primitive counts as the aircraft's if either its stroke or its optional fill is
            // magenta; the fill is read only when it is present.
            const bool magenta =
                op.colour == aircraft_magenta || (op.fill && *op.fill == aircraft_magenta);
            if (magenta) {
                EXPECT_EQ(op.kind, Kind::Line);
                first_aircraft = std::min(first_aircraft, i);
            } else if (first_aircraft < canvas.ops.size()) {
                ADD_FAILURE() << "drawn over the aircraft: op " << i;
            }
        }
        // If no magenta was found, the index still equals the size and must not be used to look up
        // the primitive before it.
        ASSERT_LT(first_aircraft, canvas.ops.size());
        // The white outline comes just before the magenta body.
        EXPECT_EQ(canvas.ops[first_aircraft - 1].colour, platform::white);
        int here_labels = 0;
        for (const auto& op : labels(canvas)) {
            here_labels += op.text == "You are Here" ? 1 : 0;
        }
        EXPECT_EQ(here_labels, 1);
    }
    // The same view without an aircraft is the control: it shows that no part of the airport is
    // stroked in magenta.
    const RecordingCanvas without = draw_clear(testing::hub_opening_view(), hub);
    for (const auto& op : without.ops) {
        EXPECT_NE(op.colour, aircraft_magenta);
    }
}

TEST(ClearChart, EachScaleBarIsAsLongAsItsTextSays) {
    // The field has a position but no runways, taxiways or parkings added, which leaves little
    // else that could be mistaken for a scale bar.
    const airportdb::AirportRecord field = testing::AirportBuilder().at(64.0, -22.6).build();
    const std::regex length_text(R"((\d+) (ft|m|km))");
    for (const std::int16_t step : {30, 37, 41, 48, 55}) {
        for (const auto& [width, height] : {std::pair(800, 600), std::pair(1920, 1080)}) {
            SCOPED_TRACE(std::to_string(step) + " " + std::to_string(width));
            const ChartView view = at_step(64.0, -22.6, step, width, height);
            // The scale is taken from the height because a degree of latitude has a fixed length
            // here, whatever the field's position.
            const double px_per_metre =
                height / ((view.view_top - view.view_bottom) * metres_per_degree);
            const RecordingCanvas canvas = draw_clear(view, field);
            int bars = 0;
            for (const auto& text : labels(canvas)) {
                std::smatch m;
                // The whole text must match, so a label that merely contains a length is skipped.
                if (!std::regex_match(text.text, m, length_text)) {
                    continue;
                }
                const double metres = std::stod(m[1]) * (m[2] == "ft"   ? 0.3048
                                                         : m[2] == "km" ? 1000.0
                                                                        : 1.0);
                // The bar is the horizontal line ending just left of its text.
                for (const auto& line : canvas.of_kind(Kind::Line)) {
                    // A bar is recognised by its place: level, its right end 4 pixels left of the
                    // text within one pixel, and at the text's middle height within two.
                    if (line.y1 == line.y2 && std::abs(line.x2 + 4 - text.x1) <= 1 &&
                        std::abs(line.y1 - (text.y1 + canvas.text_height() / 2)) <= 2) {
                        ++bars;
                        const double drawn = line.x2 - line.x1;
                        EXPECT_NEAR(drawn, metres * px_per_metre, 0.01 * drawn) << text.text;
                        // A bar may be between 0.4 and 1.6 times a fifth of the width. At 800
                        // pixels that means 64 to 256, which leaves room for round lengths but
                        // rejects bars too short or too long to use.
                        EXPECT_NEAR(drawn, width / 5.0, width / 5.0 * 0.6) << text.text;
                    }
                }
            }
            // Counts matches between texts and lines, so a length without a bar, or a bar drawn
            // twice, also fails.
            EXPECT_EQ(bars, 2);
        }
    }
}

// The third segment is listed from point 3 to point 2, against the direction of the others, so
// joining segments into a run must not depend on the order of their ends.
TEST(ClearChart, ATaxiwayIsNamedOncePerRunAtTheMiddleOfItsLongestSegment) {
    // A: three connected segments, the middle one the longest; a second, separate A; B crosses
    // the first A at its point 1 and shares its name with no one.
    const airportdb::AirportRecord field = testing::AirportBuilder()
                                               .at(47.0025, 8.0)
                                               .point(47.0, 7.996)   // 0
                                               .point(47.0, 7.997)   // 1
                                               .point(47.0, 8.003)   // 2
                                               .point(47.0, 8.004)   // 3
                                               .point(47.004, 7.996) // 4
                                               .point(47.004, 8.004) // 5
                                               .point(47.003, 7.997) // 6
                                               .point(46.997, 7.997) // 7
                                               .path(0, 0, 1, "A")
                                               .path(0, 1, 2, "A")
                                               .path(0, 3, 2, "A")
                                               .path(0, 4, 5, "A")
                                               .path(0, 6, 1, "B")
                                               .path(0, 1, 7, "B")
                                               .build();
    // The view is centred on 47.0, 8.0, which is the midpoint of the long segment from 7.997 to
    // 8.003.
    ChartView view = at_step(47.0, 8.0, 44, 1000, 750);
    const RecordingCanvas canvas = draw_clear(view, field);
    std::vector<RecordingCanvas::Op> a_labels;
    int b_labels = 0;
    for (const auto& op : labels(canvas)) {
        if (op.text == "A") {
            a_labels.push_back(op);
        }
        b_labels += op.text == "B" ? 1 : 0;
    }
    // B's two segments meet at point 1 and form one run, so they share one label.
    EXPECT_EQ(b_labels, 1);
    ASSERT_EQ(a_labels.size(), 2u);
    const ChartView drawn = proportional_view(view, 1000, 750);
    const PixelPoint middle = To_Screen_Point(drawn, 47.0, 8.0);
    // Either run may be labelled first, so the test looks for the expected place among both labels
    // instead of relying on their order.
    const bool one_at_middle = std::any_of(a_labels.begin(), a_labels.end(), [&](const auto& op) {
        // Labels are recorded by their top left corner, so half the text's size is added to get
        // the centre. One pixel is allowed for rounding.
        return std::abs(op.x1 + canvas.text_width("A") / 2 - middle.x) <= 1 &&
               std::abs(op.y1 + canvas.text_height() / 2 - middle.y) <= 1;
    });
    EXPECT_TRUE(one_at_middle);
}

TEST(ClearChart, ParkingsAreDrawnAtTheirTrueRadiusAndLabelledOnlyWhenTheyHoldIt) {
    airportdb::AirportRecord field =
        testing::AirportBuilder().at(47.003, 8.0).parking("G12", 47.0, 8.0).build();
    // Sets the radius directly on the finished record, so the expected disc size is known.
    field.parkings.elements[0].radius_ft = 100;
    for (const std::int16_t step : {40, 44, 48}) {
        SCOPED_TRACE(step);
        const ChartView view = at_step(47.0, 8.0, step, 1000, 750);
        const double px_per_ft =
            750 / ((view.view_top - view.view_bottom) * metres_per_degree / 0.3048);
        const RecordingCanvas canvas = draw_clear(view, field);
        const auto discs = canvas.of_kind(Kind::Ellipse);
        ASSERT_EQ(discs.size(), 1u);
        const double radius = (discs[0].x2 - discs[0].x1) / 2.0;
        // The drawn radius follows the scale but does not go below 2 pixels, so a distant parking
        // stays visible.
        EXPECT_NEAR(radius, std::max(2.0, 100 * px_per_ft), 1.0);
        bool labelled = false;
        for (const auto& op : labels(canvas)) {
            labelled = labelled || op.text == "G12";
        }
        // The label must appear exactly when the disc's diameter is at least the text width plus
        // 2: for a text 18 pixels wide, a diameter of 20 gets the label and 19 does not. The
        // diameter comes from the drawn disc, so rounding is included.
        EXPECT_EQ(labelled, 2 * radius >= canvas.text_width("G12") + 2) << radius;
    }
}

// Mixes sound elements with broken ones: points that are huge or not a number, a path to point 99
// when only four points exist, and a runway with unusable ends.
TEST(ClearChart, ADamagedRecordDrawsWhatItCanWithoutOverlaps) {
    const double far = 1e300;
    const double nan = std::nan("");
    airportdb::AirportRecord r =
        testing::AirportBuilder()
            .at(47.0, 8.0)
            .point(47.0, 7.995)
            .point(47.0, 8.005)
            .point(far, -far)
            .point(nan, 8.0)
            .parking("G1", 47.001, 8.001)
            .parking("G2", 47.002, 8.002)
            .path(0, 0, 1, "A")
            .path(0, 1, 2, "A")
            .path(0, 3, 0, "A")
            .path(2, 0, 1, "B")
            .path(0, 0, 99, "C")
            .runway(testing::runway("09", "27", 47.002, 7.992, 47.002, 8.008, 92, 272, "110.3"))
            .runway(testing::runway("18", "36", far, far, -far, nan, 180, 360, "109.9", "x"))
            .build();
    // The largest integer and a negative value test the size arithmetic at both ends, where
    // scaling or doubling could overflow or turn a disc inside out.
    r.parkings.elements[0].radius_ft = std::numeric_limits<std::int32_t>::max();
    r.parkings.elements[1].radius_ft = -40;
    r.runways.elements[0].width_raw = std::numeric_limits<std::int32_t>::max();
    // The counts claim 1000 entries, though the record was built with five paths and two parkings,
    // so drawing must not rely on the counts alone.
    r.taxi_path_count = 1000;
    r.parking_count = 1000;
    for (const std::int16_t step : {36, 44, 55}) {
        SCOPED_TRACE(step);
        // A heading of 400 lies outside one full turn, so the aircraft is part of the damaged
        // input too.
        const AircraftState here = testing::aircraft_at(47.0005, 8.0005, 400);
        const RecordingCanvas canvas = draw_clear(at_step(47.0, 8.0, step, 800, 600), r, &here);
        EXPECT_EQ(overlapping(canvas), std::vector<std::string>{});
        // Drawing nothing would also avoid overlaps, so at least one line must remain from the
        // sound parts.
        EXPECT_FALSE(canvas.of_kind(Kind::Line).empty());
    }
}

} // namespace
} // namespace velquist::chart
