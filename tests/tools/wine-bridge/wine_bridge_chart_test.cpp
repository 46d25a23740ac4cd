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
#include "settings/preferences.h"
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
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>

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

// One runtime folder for the program's link, whose sockets' folder is fixed at its first use.
class WineBridgeChart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runtime_folder = std::make_unique<testing::TempFolder>();
        const std::filesystem::path runtime = runtime_folder->make_folder("runtime");
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        sockets = platform::default_sim_directory();
    }
    static void TearDownTestSuite() { runtime_folder.reset(); }
    void SetUp() override {
        ASSERT_EQ(testing::missing_wine_chain(), "");
        ASSERT_TRUE(platform::make_private_directory(sockets));
    }

    // A program folder with the demo's database, its settings naming `simulator_folder`.
    std::filesystem::path program_folder(const std::string& simulator_folder) {
        std::filesystem::path program = folder.make_folder("program");
        EXPECT_TRUE(settings::create_settings(
            program.string(),
            settings::default_settings(simulator_folder, settings::SimulatorVersion::Fs2002)));
        std::FILE* quiet = std::fopen("/dev/null", "w");
        EXPECT_EQ(
            tools::run_scan_command({VELQUIST_DEMO_SIM, program.string()}, quiet, quiet, false), 0);
        std::fclose(quiet);
        // The classic chart, whose aircraft symbol the checks know pixel by pixel.
        EXPECT_TRUE(settings::save_preferences(program.string(), {settings::ChartStyle::Classic}));
        return program;
    }

    // The simulator's folder inside the test's Wine prefix.
    static std::string simulator_in_prefix() {
        const std::filesystem::path simulator =
            std::filesystem::path(testing::environment("WINEPREFIX")) / "drive_c" / "FS2002";
        std::filesystem::create_directories(simulator);
        return simulator.string();
    }
    // The Windows stand-in holding the aircraft on the threshold of 16L, with a southerly wind.
    static std::unique_ptr<testing::StandInProcess> start_held_stand_in() {
        return testing::start_win32_stand_in(
            {"--hold", "47.46354,-122.30776,180", "--qnh", "1013.25", "--wind", "160/12"});
    }
    // `velquist --departure KSEA` as main() starts it, in `program`.
    chart::ChartWindow* open_chart_in(const std::filesystem::path& program) {
        in_program.emplace(program);
        startup.emplace(state, [] {});
        startup->request_chart({"KSEA", "KSEA"});
        startup->begin();
        testing::fire(startup->splash()->timer());
        return open_chart();
    }

    static inline std::unique_ptr<testing::TempFolder> runtime_folder;
    static inline std::string sockets;
    const testing::TempFolder folder;
    const testing::MessageRecorder recorder;
    std::optional<testing::CurrentDirectory> in_program;
    session::AppState state;
    std::optional<app::Startup> startup;
};

TEST_F(WineBridgeChart, ASimulatorStartedAfterTheChartIsDrawnWhereItsPositionPutsIt) {
    const auto bridge = testing::start_bridge(sockets);
    ASSERT_TRUE(bridge->ready()) << bridge->output();
    const std::filesystem::path program = program_folder(VELQUIST_DEMO_SIM);

    chart::ChartWindow* chart = open_chart_in(program);
    ASSERT_NE(chart, nullptr);
    // The pilot opens the chart first and starts the simulator ten seconds later: the bridge
    // finds its window, and the chart's retries find the bridge's socket.
    QTest::qWait(10000);
    EXPECT_EQ(chart->simulator_link(), settings::vb_false);
    const auto stand_in = start_held_stand_in();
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

// A simulator folder inside the Wine prefix: the chart starts the bridge for it, without a
// terminal, and ends it when it closes.
TEST_F(WineBridgeChart, TheChartStartsTheBridgeForAPrefixAndEndsIt) {
    const std::filesystem::path program = program_folder(simulator_in_prefix());
    const auto stand_in = start_held_stand_in();
    ASSERT_TRUE(stand_in->ready()) << stand_in->output();

    chart::ChartWindow* chart = open_chart_in(program);
    ASSERT_NE(chart, nullptr);
    // The bridge takes a few seconds to start under Wine; the link's next try then finds it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart->aircraft().located; }, 20000));
    EXPECT_NEAR(chart->aircraft().latitude, held_latitude, 1e-5);
    EXPECT_LE(recorder.messages.size(), 1u) << "at most that the first try found nothing";
    std::ifstream log(program / "velquist-wine-bridge.log");
    std::stringstream said;
    said << log.rdbuf();
    EXPECT_NE(said.str().find("serving the FS2002 windows"), std::string::npos) << said.str();

    chart->close();
    EXPECT_TRUE(testing::socket_becomes(sockets + "/FS98MAIN", false)) << "the bridge ended";
    stand_in->stop(SIGKILL);
}

// A bridge already serving this user is used: the chart's own ends at once, says nothing, and
// the one serving stays when the chart closes.
TEST_F(WineBridgeChart, ABridgeAlreadyServingIsUsedNotDoubled) {
    const auto bridge = testing::start_bridge(sockets);
    ASSERT_TRUE(bridge->ready()) << bridge->output();
    const std::filesystem::path program = program_folder(simulator_in_prefix());
    const auto stand_in = start_held_stand_in();
    ASSERT_TRUE(stand_in->ready()) << stand_in->output();
    ASSERT_TRUE(testing::socket_becomes(sockets + "/FS98MAIN", true)) << bridge->output();

    chart::ChartWindow* chart = open_chart_in(program);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart->aircraft().located; }, 10000));
    QTest::qWait(3000); // the chart's own bridge has found the lock taken
    EXPECT_TRUE(recorder.messages.empty());
    std::ifstream log(program / "velquist-wine-bridge.log");
    std::stringstream said;
    said << log.rdbuf();
    EXPECT_NE(said.str().find("a bridge already serves"), std::string::npos) << said.str();

    chart->close();
    QTest::qWait(500);
    EXPECT_TRUE(std::filesystem::exists(sockets + "/FS98MAIN")) << "the one serving stays";
    stand_in->stop(SIGKILL);
    bridge->stop(SIGTERM);
}

} // namespace
} // namespace velquist
