// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's pointer and its first place: wheel zoom about the pointer, drag to pan,
// "Following", and the Clear chart drawn with the live aircraft.
#include "chart/clear_aircraft.h"
#include "chart/proportional_view.h"
#include "support/chart_window_fixture.h"
#include "support/fire_timer.h"
#include "support/stand_in_process.h"

#include <QApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

using testing::ChartWindowTest;

// A wheel turned `delta` eighths of a degree at `at`, as the window system delivers it.
void turn_wheel(QWidget* widget, QPoint at, int delta) {
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The point under a client-area pixel, in the window's pointer scale for its style.
BoxPoint under(const ChartWindow& window, const QWidget* area, QPoint at, bool clear) {
    const ChartView shown =
        clear ? proportional_view(window.view(), area->width(), area->height()) : window.view();
    return pointer_to_box(view_scale(shown), at.x(), at.y(), area->width(), area->height());
}

// The Clear chart's east-west scale follows the centre's latitude, which a zoom about the pointer
// or a drag moves: a point comes back within a small part of a pixel, not exactly.
class ChartNavigationTest : public ChartWindowTest {
protected:
    void expect_same_pixel(const BoxPoint& a, const BoxPoint& b) const {
        const ChartView& v = window->view();
        EXPECT_NEAR(a.lon, b.lon, 0.1 * (v.view_right - v.view_left) / area()->width());
        EXPECT_NEAR(a.lat, b.lat, 0.1 * (v.view_top - v.view_bottom) / area()->height());
    }
};

TEST_F(ChartNavigationTest, TheWheelZoomsOneStepANotchAboutThePointerInBothStyles) {
    for (const auto style : {settings::ChartStyle::Classic, settings::ChartStyle::Clear}) {
        const bool clear = style == settings::ChartStyle::Clear;
        SCOPED_TRACE(clear ? "clear" : "classic");
        state.preferences.chart_style = style;
        open();
        const QPoint at(area()->width() / 4, area()->height() * 3 / 4);
        const BoxPoint before = under(*window, area(), at, clear);
        turn_wheel(area(), at, 120);
        EXPECT_EQ(zoom_text(), "ZoomRate: 38x");
        expect_same_pixel(under(*window, area(), at, clear), before);
        // Two notches out at once, then a touchpad's half notches adding up to one.
        turn_wheel(area(), at, -240);
        EXPECT_EQ(zoom_text(), "ZoomRate: 36x");
        turn_wheel(area(), at, 60);
        EXPECT_EQ(zoom_text(), "ZoomRate: 36x");
        turn_wheel(area(), at, 60);
        EXPECT_EQ(zoom_text(), "ZoomRate: 37x");
        expect_same_pixel(under(*window, area(), at, clear), before);
        EXPECT_TRUE(refresher()->isActive());
        // Paused, the wheel is dropped like every other command.
        trigger("p_r_refresh");
        turn_wheel(area(), at, 120);
        EXPECT_EQ(zoom_text(), "ZoomRate: 37x");
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete window.data();
    }
}

TEST_F(ChartNavigationTest, ADragPansAndAClickWithoutMovingStillCentres) {
    for (const auto style : {settings::ChartStyle::Classic, settings::ChartStyle::Clear}) {
        const bool clear = style == settings::ChartStyle::Clear;
        SCOPED_TRACE(clear ? "clear" : "classic");
        state.preferences.chart_style = style;
        open();
        const ChartView opened = window->view();
        const QPoint from(area()->width() / 2, area()->height() / 2);
        const QPoint to = from + QPoint(120, -80);
        const BoxPoint grabbed = under(*window, area(), from, clear);
        QTest::mousePress(area(), Qt::LeftButton, {}, from);
        QTest::mouseMove(area(), from + QPoint(1, 1));
        EXPECT_EQ(window->view(), opened) << "not yet a drag";
        QTest::mouseMove(area(), from + QPoint(60, -40));
        QTest::mouseMove(area(), to);
        QTest::mouseRelease(area(), Qt::LeftButton, {}, to);
        // The point grabbed is under the pointer where the drag ended; the step is the same.
        expect_same_pixel(under(*window, area(), to, clear), grabbed);
        EXPECT_EQ(window->view().zoom_rate, 37);
        EXPECT_NEAR(box_width(), opened.view_right - opened.view_left, 1e-9);

        // A click that does not move centres on the point clicked.
        const QPoint click(area()->width() / 4, area()->height() / 3);
        const BoxPoint clicked = under(*window, area(), click, clear);
        QTest::mouseClick(area(), Qt::LeftButton, {}, click);
        EXPECT_NEAR(centre_lon(), clicked.lon, 1e-9);
        EXPECT_NEAR(centre_lat(), clicked.lat, 1e-9);
        EXPECT_TRUE(refresher()->isActive());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete window.data();
    }
}

TEST_F(ChartNavigationTest, AStyleChosenMeanwhileTakesThePointerFromTheNextRedrawOn) {
    open();
    state.preferences.chart_style = settings::ChartStyle::Clear;
    refresh();
    const QPoint click(area()->width() / 5, area()->height() / 2);
    const BoxPoint clicked = under(*window, area(), click, true);
    QTest::mouseClick(area(), Qt::LeftButton, {}, click);
    expect_same_pixel({centre_lon(), centre_lat()}, clicked);
}

TEST_F(ChartNavigationTest, TheClearChartShowsTheAircraftInMagentaAndSaysFollowing) {
    testing::StandInProcess stand_in(sockets, {"--hold", "47.002,8.001,90"});
    ASSERT_TRUE(stand_in.ready());
    state.preferences.chart_style = settings::ChartStyle::Clear;
    open();
    QLabel* following = child<QLabel>("following_label");
    refresh();
    EXPECT_EQ(following->text(), "Following");
    EXPECT_GT(following->x(), child<QLabel>("zoom_label")->geometry().right());
    EXPECT_GT(pixels_of(aircraft_magenta), 20);
    // In the middle of the client area, where the Clear chart puts the centre it follows.
    const QImage& surface = window->surface();
    int near_middle = 0;
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            const QRgb p = surface.pixel(area()->width() / 2 + dx, area()->height() / 2 + dy);
            near_middle += (p & 0xFFFFFF) == (qRgb(255, 0, 255) & 0xFFFFFF) ? 1 : 0;
        }
    }
    EXPECT_GT(near_middle, 5);

    press("Command3"); // "C" stops following
    EXPECT_EQ(following->text(), "");
    window->switch_following();
    refresh();
    EXPECT_EQ(following->text(), "Following");
}

} // namespace
} // namespace velquist::chart
