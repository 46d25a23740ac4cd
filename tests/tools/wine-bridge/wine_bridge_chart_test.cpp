// SPDX-License-Identifier: GPL-3.0-or-later
// `velquist --departure KSEA` as main() starts it, in a program folder with the demo's database,
// live against the Windows build of tools/fsuipc-sim under Wine through tools/wine-bridge. Run by
// scripts/test-wine-bridge, as wine_bridge_e2e_tests is.
#include "app/splash_window.h"
#include "app/startup.h"
#include "chart/chart_view.h"
#include "chart/chart_window.h"
#include "platform/sim_transport_posix_access.h"
#include "session/app_state.h"
#include "settings/settings_record.h"
#include "support/fire_timer.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"
#include "velquist-db/scan_command.h"
#include "wine_chain.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace velquist {
namespace {

// On the threshold of runway 16L, heading down it, with a southerly wind.
constexpr double held_latitude = 47.46354;
constexpr double held_longitude = -122.30776;

chart::ChartWindow* open_chart() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* chart = qobject_cast<chart::ChartWindow*>(widget)) {
            return chart;
        }
    }
    return nullptr;
}

QRgb rgb_at(const QImage& surface, int x, int y) {
    return surface.pixel(x, y) & 0xFFFFFF;
}

TEST(WineBridgeChart, ASimulatorStartedAfterTheChartIsDrawnWhereItsPositionPutsIt) {
    ASSERT_EQ(testing::missing_wine_chain(), "");
    const testing::TempFolder folder;
    // Before the program's link is first used: it looks for its sockets there, as a user's does.
    const std::filesystem::path runtime = folder.make_folder("runtime");
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1), 0);
    const std::string sockets = platform::default_sim_directory();
    ASSERT_TRUE(platform::make_private_directory(sockets));

    const auto bridge = testing::start_bridge(sockets);
    ASSERT_TRUE(bridge->ready()) << bridge->output();

    const std::filesystem::path program = folder.make_folder("program");
    ASSERT_TRUE(settings::create_settings(
        program.string(),
        settings::default_settings(VELQUIST_DEMO_SIM, settings::SimulatorVersion::Fs2002)));
    std::FILE* quiet = std::fopen("/dev/null", "w");
    ASSERT_NE(quiet, nullptr);
    const int scanned =
        tools::run_scan_command({VELQUIST_DEMO_SIM, program.string()}, quiet, quiet, false);
    std::fclose(quiet);
    ASSERT_EQ(scanned, 0);

    const testing::CurrentDirectory in_program(program);
    const testing::MessageRecorder recorder;
    session::AppState state;
    app::Startup startup(state, [] {});
    startup.request_chart({"KSEA", "KSEA"});
    startup.begin();
    testing::fire(startup.splash()->timer());
    chart::ChartWindow* chart = open_chart();
    ASSERT_NE(chart, nullptr);
    // The pilot opens the chart first and starts the simulator ten seconds later: the bridge
    // finds its window, and the chart's retries find the bridge's socket.
    QTest::qWait(10000);
    EXPECT_EQ(chart->simulator_link(), settings::vb_false);
    const auto stand_in = testing::start_win32_stand_in(
        {"--hold", "47.46354,-122.30776,180", "--qnh", "1013.25", "--wind", "160/12"});
    ASSERT_TRUE(stand_in->ready()) << stand_in->output();
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart->aircraft().located; }, 7000))
        << bridge->output();
    testing::fire(*chart->findChild<QTimer*>("Chart_Refresher"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chart->refresh_pending(); }, 10000));

    ASSERT_EQ(recorder.messages.size(), 1u) << "only that there was no simulator at first";
    EXPECT_EQ(chart->findChild<QLabel*>("altimeter_label")->text(), "Altimeter: 29.92");
    EXPECT_EQ(chart->findChild<QLabel*>("active_runway_label")->text(), "Active Runway: 16L");
    EXPECT_NEAR(chart->aircraft().latitude, held_latitude, 1e-5);
    EXPECT_NEAR(chart->aircraft().longitude, held_longitude, 1e-6);
    const chart::PixelPoint at = chart::To_Screen_Point(chart->view(), chart->aircraft().latitude,
                                                        chart->aircraft().longitude);
    const QRgb aircraft_green = qRgb(0, 128, 0) & 0xFFFFFF;
    EXPECT_EQ(rgb_at(chart->surface(), at.x + 2, at.y - 2), aircraft_green);
    // Heading 180 true: the line runs 15 pixels down, along the runway.
    EXPECT_EQ(rgb_at(chart->surface(), at.x, at.y + 14), aircraft_green);

    chart->close();
    bridge->stop(SIGTERM);
}

} // namespace
} // namespace velquist
