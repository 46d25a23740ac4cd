// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's place on the screen, on every platform's own window system: under Windows
// the frame is known as soon as the window is shown, under X11 only once a window manager framed
// it. The simulator is a fake one, so nothing here needs the POSIX stand-in.
#include "chart/chart_window.h"
#include "platform/twips.h"
#include "session/app_state.h"
#include "settings/settings_record.h"
#include "simlink/sim_link.h"
#include "support/airport_records.h"
#include "support/fake_sim_transport.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

airportdb::AirportRecord airport(const char* icao, double latitude, double longitude) {
    return testing::AirportBuilder().named(icao, icao).at(latitude, longitude).build();
}

class ChartPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.make_folder("program");
        state.program_folder = (folder.path() / "program").string();
        state.settings =
            settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
        ASSERT_TRUE(settings::create_settings(state.program_folder, state.settings));
    }

    // The window goes before the link its session refers to.
    void TearDown() override { close_window(); }

    void open() {
        window = open_chart_window(
            {state.program_folder, state.settings, state.magvar_grid, state.preferences, {}},
            airport("LSTF", 47.0, 8.0), airport("YSSY", -33.9461, 151.1772), link, [] {}, [] {});
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return window.isNull() || window->simulator_link() == settings::vb_true; },
            5000));
        ASSERT_FALSE(window.isNull());
    }

    void close_window() {
        if (window) {
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window.data();
        }
    }

    // The outer place once the window system has settled it: a window manager may frame and move
    // a window a little after it is shown.
    QRect settled_outer(const QRect& expected) const {
        // Not reaching it is no failure here: the caller compares what it became.
        static_cast<void>(
            QTest::qWaitFor([&] { return window->frameGeometry() == expected; }, 2000));
        return window->frameGeometry();
    }

    static double dpi() { return QGuiApplication::primaryScreen()->logicalDotsPerInch(); }
    static int px(int twips) { return platform::twips_to_pixels(twips, dpi()); }

    testing::TempFolder folder;
    session::AppState state;
    testing::FakeSimTransport fake;
    simlink::SimLink link{fake};
    testing::MessageRecorder recorder;
    QPointer<ChartWindow> window;
};

TEST_F(ChartPlacementTest, ANeverPlacedWindowOpensAtTwoThirdsOfTheScreenCentred) {
    open();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const int two_thirds_width = available.width() * 2 / 3;
    const int two_thirds_height = available.height() * 2 / 3;
    const QRect expected((available.width() - two_thirds_width) / 2 + available.left(),
                         (available.height() - two_thirds_height) / 2 + available.top(),
                         two_thirds_width, two_thirds_height);
    const QRect outer = settled_outer(expected);
    EXPECT_NEAR(outer.width(), two_thirds_width, 2);
    EXPECT_NEAR(outer.height(), two_thirds_height, 2);
    EXPECT_NEAR(outer.center().x(), available.center().x(), 2);
    EXPECT_NEAR(outer.center().y(), available.center().y(), 2);
}

// The outer geometry in twips is where it opens, frame included, and what closing records, so a
// window opened and closed again and again neither grows nor shrinks by its frame.
TEST_F(ChartPlacementTest, TheOuterGeometryInTwipsIsRestoredAndRecordedUnchanged) {
    state.settings.chart_left = 1500;
    state.settings.chart_top = 1200;
    state.settings.chart_width = 6000;
    state.settings.chart_height = 4500;
    const QRect expected(px(1500), px(1200), px(6000), px(4500));
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        open();
        EXPECT_EQ(settled_outer(expected), expected);
        // The furniture sits at its twips from the client area's top-left.
        EXPECT_EQ(window->findChild<QLabel*>("zoom_label")->pos(), QPoint(px(120), px(600)));
        EXPECT_EQ(window->findChild<QPushButton*>("Command4")->geometry(),
                  QRect(px(120), px(1920), px(255), px(255)));
        window->close();
        EXPECT_EQ(QRect(px(state.settings.chart_left), px(state.settings.chart_top),
                        px(state.settings.chart_width), px(state.settings.chart_height)),
                  expected);
        close_window();
    }
}

TEST_F(ChartPlacementTest, AWindowLeftOffEveryScreenComesBackToThePrimaryOne) {
    state.settings.chart_left = 300000;
    state.settings.chart_top = -90000;
    open();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect expected(available.topLeft(),
                         QSize(px(state.settings.chart_width), px(state.settings.chart_height)));
    EXPECT_EQ(settled_outer(expected), expected);
}

// A damaged size must not make the drawing bitmap as large as the window system allows.
TEST_F(ChartPlacementTest, ARestoredSizeBeyondTheDesktopIsCutToIt) {
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    state.settings.chart_left = 0;
    state.settings.chart_top = 0;
    state.settings.chart_width = platform::pixels_to_twips(desktop.width() * 4, dpi());
    state.settings.chart_height = platform::pixels_to_twips(desktop.height() * 4, dpi());
    open();
    EXPECT_EQ(settled_outer(QRect(QPoint(0, 0), desktop)).size(), desktop);
    EXPECT_EQ(window->view().view_width_px, desktop.width());
    EXPECT_EQ(window->view().view_height_px, desktop.height());
    EXPECT_LE(window->surface().width(), std::max(800, desktop.width()));
    EXPECT_LE(window->surface().height(), std::max(600, desktop.height()));
}

} // namespace
} // namespace velquist::chart
