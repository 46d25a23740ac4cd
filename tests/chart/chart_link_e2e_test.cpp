// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window against tools/fsuipc-sim as a pilot meets it: a simulator started after the
// chart, one that hangs (SIGSTOP) and goes on (SIGCONT), and one killed and started again. The
// link's time-outs are shortened (quick_transport.h); its retries keep their five seconds.
#include "chart/aircraft_symbol.h"
#include "support/chart_window_fixture.h"
#include "support/quick_transport.h"
#include "support/stand_in_process.h"

#include <QLabel>
#include <QTest>

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char not_connected[] =
    "This program couldn't connect to the FS2002. Anyway this program will still display the "
    "currently airport's chart.";
constexpr char lost[] = "Error while receiving data from FSUIPC. Anyway this program will still "
                        "display the currently airport's chart.";
// Wind from 280 at 12 knots: the 27 end of the test field's runway.
const std::vector<std::string> held{"--hold",  "47.002,8.001,90", "--qnh",
                                    "1013.25", "--wind",          "280/12"};
// A retry every five seconds, the open and the first refresh after it.
constexpr int back_within_ms = 7000;

class ChartLinkTest : public testing::ChartWindowTest {
protected:
    void SetUp() override {
        ChartWindowTest::SetUp();
        // Long enough for a loaded machine to answer; a hung exchange still ends in 4.3 s.
        quick = std::make_unique<testing::QuickTransport>(*transport, 300ms);
        link = std::make_unique<simlink::SimLink>(*quick);
    }
    void TearDown() override {
        ChartWindowTest::TearDown();
        link.reset();
    }

    int shown(const char* text) const {
        return static_cast<int>(std::count_if(
            recorder.messages.begin(), recorder.messages.end(),
            [&](const testing::MessageRecorder::Message& m) { return m.text == text; }));
    }
    bool aircraft_drawn() const { return pixels_of(aircraft_green) > 0; }
    std::string label(const char* name) const { return child<QLabel>(name)->text().toStdString(); }
    void expect_live_labels() const {
        EXPECT_EQ(label("altimeter_label"), "Altimeter: 29.92");
        EXPECT_EQ(label("active_runway_label"), "Active Runway: 27");
        EXPECT_EQ(label("link_status_label"), "Simulator: connected");
    }
    void expect_no_link_labels() const {
        EXPECT_EQ(label("altimeter_label"), "Altimeter: 0");
        EXPECT_EQ(label("active_runway_label"), "Active Runway: -None-");
        EXPECT_EQ(label("link_status_label"), "Simulator: not connected, retrying");
    }

    std::unique_ptr<testing::QuickTransport> quick;
};

TEST_F(ChartLinkTest, AChartOpenedBeforeTheSimulatorShowsTheAircraftSoonAfterItStarts) {
    open();
    EXPECT_EQ(shown(not_connected), 1);
    expect_no_link_labels();
    QTest::qWait(1500); // the pilot prepares the flight

    testing::StandInProcess stand_in(sockets, held);
    ASSERT_TRUE(stand_in.ready());
    EXPECT_TRUE(QTest::qWaitFor([this] { return aircraft_drawn(); }, back_within_ms));
    expect_live_labels();
    EXPECT_EQ(state.settings.display.follow_aircraft, settings::vb_true)
        << "as a chart opened with the simulator there";
    EXPECT_EQ(recorder.messages.size(), 1u) << "the quiet retries say nothing";
}

TEST_F(ChartLinkTest, AHungSimulatorNeverFreezesTheWindowAndComesBackWhenItGoesOn) {
    testing::StandInProcess stand_in(sockets, held);
    ASSERT_TRUE(stand_in.ready());
    open();
    refresh();
    ASSERT_TRUE(aircraft_drawn());

    ASSERT_EQ(kill(stand_in.pid(), SIGSTOP), 0);
    testing::fire(*refresher());
    ASSERT_TRUE(window->refresh_pending());
    // Zoom commands come through the event loop while the exchange hangs; a bound on the
    // window's answer, not a speed.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int before = window->view().zoom_rate;
        const Clock::time_point asked = Clock::now();
        QMetaObject::invokeMethod(
            window.data(), [this] { window->zoom_in_command(); }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->view().zoom_rate == before + 1; }, 2000));
        EXPECT_LT(Clock::now() - asked, 200ms);
        QTest::qWait(100);
    }
    EXPECT_TRUE(window->refresh_pending()) << "the zooms fell within the stall";

    ASSERT_TRUE(QTest::qWaitFor([this] { return shown(lost) == 1; }, 10000));
    expect_no_link_labels();
    EXPECT_FALSE(aircraft_drawn());
    QTest::qWait(6000); // quiet tries against the stopped simulator
    EXPECT_EQ(shown(lost), 1);

    ASSERT_EQ(kill(stand_in.pid(), SIGCONT), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return aircraft_drawn(); }, back_within_ms));
    expect_live_labels();
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST_F(ChartLinkTest, AKilledSimulatorStartedAgainIsFollowedWithOneWarning) {
    std::optional<testing::StandInProcess> stand_in(std::in_place, sockets, held);
    ASSERT_TRUE(stand_in->ready());
    open();
    refresh();
    ASSERT_TRUE(aircraft_drawn());
    expect_live_labels();

    stand_in->stop(SIGKILL);
    // The refresher's own beat finds the loss.
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown(lost) == 1; }, 10000));
    expect_no_link_labels();
    EXPECT_FALSE(aircraft_drawn());

    stand_in.emplace(sockets, held);
    ASSERT_TRUE(stand_in->ready());
    EXPECT_TRUE(QTest::qWaitFor([this] { return aircraft_drawn(); }, back_within_ms));
    expect_live_labels();
    EXPECT_EQ(recorder.messages.size(), 1u);
}

} // namespace
} // namespace velquist::chart
