// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setup_window.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "settings/settings_record.h"
#include "support/fire_timer.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace velquist::app {
namespace {

using testing::fire;

using testing::TempFolder;

TEST(Startup, SplashShowsThenAFirstRunOpensTheSetup) {
    testing::MessageRecorder recorder;
    TempFolder dir;
    dir.write("world_airports.dat", "stale");
    testing::CurrentDirectory cwd(dir.path());
    session::AppState state;
    int ended = 0;
    Startup startup(state, [&] { ++ended; });
    startup.begin();

    SplashWindow* splash = startup.splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->windowTitle(), "Velquist v3.0");
    EXPECT_EQ(splash->findChild<QLabel*>("heading")->text(), "VELQUIST VERSION 3.0");
    EXPECT_EQ(splash->timer().interval(), 3000);
    EXPECT_TRUE(splash->timer().isActive());

    fire(splash->timer());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(state.first_run);
    EXPECT_FALSE(dir.exists("world_airports.dat"));
    ASSERT_NE(startup.setup(), nullptr);
    EXPECT_TRUE(startup.setup()->isVisible());
    EXPECT_EQ(state.program_folder, dir.str());
    startup.setup()->setAttribute(Qt::WA_DeleteOnClose, false);
    delete startup.setup();
}

TEST(Startup, ANormalStartLoadsTheSettings) {
    TempFolder dir;
    auto record = settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    record.airport_count = 77;
    dir.write("vlq_config.cfg", settings::encode_settings(record));
    dir.write("world_airports.dat", "db");
    testing::CurrentDirectory cwd(dir.path());
    session::AppState state;
    int ended = 0;
    Startup startup(state, [&] { ++ended; });
    startup.begin();
    fire(startup.splash()->timer());
    EXPECT_FALSE(state.first_run);
    EXPECT_EQ(startup.setup(), nullptr);
    EXPECT_EQ(state.settings, record);
    EXPECT_EQ(state.scan_fs_path, "C:\\Fs2002");
    EXPECT_EQ(state.scan_airport_count, 77);
}

} // namespace
} // namespace velquist::app
