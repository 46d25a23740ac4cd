// SPDX-License-Identifier: GPL-3.0-or-later
// The Clear picture of the hub kept while an aircraft walks through its crowded labels: each
// time it takes other places, the labels are placed again and only the boxes they left and took
// are painted again, and the picture is then, pixel for pixel, the airport drawn whole for the
// aircraft where it is.
#include "chart/clear_renderer.h"
#include "hub_airport.h"
#include "platform/qpainter_canvas.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>
#include <string>

namespace velquist::chart {
namespace {

struct Drawn {
    QImage picture;
    ClearAirportLayout layout;
};

Drawn airport(const ChartView& view, const AircraftState* aircraft) {
    Drawn drawn{QImage(view.view_width_px, view.view_height_px, QImage::Format_RGB32), {}};
    platform::QPainterCanvas canvas(drawn.picture, QApplication::font());
    canvas.clear();
    drawn.layout = Draw_Clear_Airport(canvas, view, view.view_width_px, view.view_height_px,
                                      testing::hub_airport(), testing::every_layer(),
                                      geo::MagVarGrid(), aircraft);
    return drawn;
}

TEST(ClearLabels, APictureMendedWhereTheLabelsMovedIsTheAirportDrawnWhole) {
    const ChartView view = testing::hub_opening_view();
    auto at = [&](double across, double down, std::int16_t heading) {
        return testing::aircraft_at(view.view_top + down * (view.view_bottom - view.view_top),
                                    view.view_left + across * (view.view_right - view.view_left),
                                    heading);
    };
    // Across the crowded middle in steps of a pixel or two, turning now and then; then off the
    // box (the labels it held back return), back in, and into the scale's corner.
    std::vector<AircraftState> walk;
    for (int step = 1; step <= 40; ++step) {
        walk.push_back(at(0.45 + step * 0.0015, 0.5 - step * 0.0007,
                          static_cast<std::int16_t>(40 + step / 4)));
    }
    walk.push_back(at(1.5, 0.5, 90));
    walk.push_back(at(0.5, 0.52, 200));
    walk.push_back(at(0.03, 0.97, 0));
    const AircraftState start = at(0.45, 0.5, 40);
    Drawn kept = airport(view, &start);
    const std::int64_t whole = std::int64_t{view.view_width_px} * view.view_height_px;
    int mended = 0;
    int painted_again = 0;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const AircraftState& now = walk[i];
        const Drawn fresh = airport(view, &now);
        if (clear_aircraft_takes(kept.layout, &now) == kept.layout.taken) {
            EXPECT_TRUE(kept.picture == fresh.picture);
            continue;
        }
        const auto moved = Move_Clear_Labels(kept.layout, &now);
        if (!moved) {
            ++painted_again;
            kept = fresh;
            continue;
        }
        ++mended;
        std::int64_t area = 0;
        platform::QPainterCanvas canvas(kept.picture, QApplication::font());
        for (const platform::PixelBox& box : *moved) {
            Redraw_Clear_Airport(canvas, kept.layout, box);
            area += std::int64_t{box.right - box.left} * (box.bottom - box.top);
        }
        EXPECT_LT(area, whole / 20);
        EXPECT_EQ(kept.layout.contested, fresh.layout.contested);
        EXPECT_EQ(kept.layout.taken, fresh.layout.taken);
        static_cast<void>(canvas.finish());
        ASSERT_TRUE(kept.picture == fresh.picture);
    }
    EXPECT_GT(mended, 10);
    EXPECT_EQ(painted_again, 1) << "the scale's corner";
}

} // namespace
} // namespace velquist::chart
