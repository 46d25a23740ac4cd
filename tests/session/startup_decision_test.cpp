// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/startup_decision.h"
#include "settings/settings_record.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace velquist::session {
namespace {

using testing::TempFolder;

TEST(StartupDecision, TableOverTheDataFiles) {
    struct Case {
        bool settings;
        bool database;
        bool airspaces;
        StartupPath path;
    };
    const Case cases[] = {
        {true, true, false, StartupPath::Normal},     {true, false, false, StartupPath::FirstRun},
        {false, true, false, StartupPath::FirstRun},  {true, true, true, StartupPath::FirstRun},
        {false, false, false, StartupPath::FirstRun}, {false, false, true, StartupPath::FirstRun},
    };
    const auto settings = settings::encode_settings(
        settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.settings << c.database << c.airspaces);
        TempFolder dir;
        if (c.settings) {
            dir.write("vlq_config.cfg", settings);
        }
        if (c.database) {
            dir.write("world_airports.dat", "db");
        }
        if (c.airspaces) {
            dir.write("world_airspaces.dat", "old");
        }
        dir.write("all_fs_airports.dat", "old");
        dir.write("velquist.ini", "[General]\nchart_style=classic\n");
        dir.write("keep.txt", "user file");

        EXPECT_EQ(decide_startup(dir.str()), c.path);
        const bool normal = c.path == StartupPath::Normal;
        EXPECT_EQ(dir.exists("vlq_config.cfg"), normal);
        EXPECT_EQ(dir.exists("world_airports.dat"), normal);
        EXPECT_FALSE(dir.exists("world_airspaces.dat"));
        EXPECT_EQ(dir.exists("all_fs_airports.dat"), normal);
        EXPECT_EQ(dir.exists("velquist.ini"), normal);
        EXPECT_TRUE(dir.exists("keep.txt"));
    }
}

TEST(StartupDecision, ADamagedSettingsFileTakesTheFirstRunPathAndIsPurged) {
    TempFolder dir;
    dir.write("vlq_config.cfg", std::string("\x0D\x00Velq", 6));
    dir.write("world_airports.dat", "db");
    EXPECT_EQ(decide_startup(dir.str()), StartupPath::FirstRun);
    EXPECT_FALSE(dir.exists("vlq_config.cfg"));
    EXPECT_FALSE(dir.exists("world_airports.dat"));
}

TEST(StartupDecision, DataFileNamesMatchWhateverTheirCase) {
    TempFolder dir;
    dir.write("VLQ_CONFIG.CFG", settings::encode_settings(settings::default_settings(
                                    "C:\\Fs2002", settings::SimulatorVersion::Fs2002)));
    dir.write("World_Airports.dat", "db");
    EXPECT_EQ(decide_startup(dir.str()), StartupPath::Normal);
}

} // namespace
} // namespace velquist::session
