// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"
#include "session/startup_decision.h"
#include "settings/settings_record.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velquist::session {
namespace {

using testing::TempFolder;

// Checks how the data files in a program folder decide between a normal start, a first run and a
// start with damaged settings, and what each decision does to those files. Each case builds its
// own temporary folder, calls decide_startup on it and then looks at both the returned path and
// the files left behind, because the call itself deletes and renames. Later tests follow a
// damaged-settings decision further: into the user's message, into keeping or dropping the
// database after a new setup, and into undoing the move when the setup is abandoned.
TEST(StartupDecision, TableOverTheDataFiles) {
    struct Case {
        bool settings;
        bool database;
        bool airspaces;
        StartupPath path;
    };
    // Only settings plus database without world_airspaces.dat make a normal start. The fourth row
    // shows that this one extra file turns even a complete pair into a first run.
    const Case cases[] = {
        {true, true, false, StartupPath::Normal},     {true, false, false, StartupPath::FirstRun},
        {false, true, false, StartupPath::FirstRun},  {true, true, true, StartupPath::FirstRun},
        {false, false, false, StartupPath::FirstRun}, {false, false, true, StartupPath::FirstRun},
    };
    // The variable may share its name with the namespace, because a name lookup before :: ignores
    // variables.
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
        // These three files are present in every row, so the checks below show the clean-up
        // itself: a first run removes the first two, a normal start keeps them, and keep.txt
        // survives both.
        dir.write("all_fs_airports.dat", "old");
        dir.write("velquist.ini", "[General]\nchart_style=classic\n");
        dir.write("keep.txt", "user file");

        EXPECT_EQ(decide_startup(dir.str()).path, c.path);
        const bool normal = c.path == StartupPath::Normal;
        EXPECT_EQ(dir.exists("vlq_config.cfg"), normal);
        EXPECT_EQ(dir.exists("world_airports.dat"), normal);
        // In the normal row the file was never written; in the rows that wrote it, the first run
        // must have deleted it.
        EXPECT_FALSE(dir.exists("world_airspaces.dat"));
        EXPECT_EQ(dir.exists("all_fs_airports.dat"), normal);
        EXPECT_EQ(dir.exists("velquist.ini"), normal);
        EXPECT_TRUE(dir.exists("keep.txt"));
    }
}

// One bad byte must not cost the database: the damaged file is moved aside, never over an earlier
// one, and the simulator folder is read from it where that much survives.
TEST(StartupDecision, ADamagedSettingsFileIsMovedAsideAndTheDatabaseKept) {
    const std::string fs_path = "C:\\Program Files\\Microsoft Games\\Fs2002";
    const auto whole = settings::encode_settings(
        settings::default_settings(fs_path, settings::SimulatorVersion::Fs2002));
    auto count_one_off = whole;
    // Only the first byte changes and the length stays the same, so a check of the file's size
    // alone would not notice this damage.
    count_one_off[0] += 1;
    std::vector<std::uint8_t> random_bytes(97);
    for (std::size_t i = 0; i < random_bytes.size(); ++i) {
        // A fixed formula (7, 158, 53 and so on, modulo 256) gives the same bytes on every run, so
        // a failure can be repeated.
        random_bytes[i] = static_cast<std::uint8_t>(i * 151 + 7);
    }
    // n must not exceed the size of whole, or the end iterator would run past the vector.
    const auto cut = [&whole](std::size_t n) {
        return std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n));
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool folder_readable;
    } cases[] = {
        {"cut to 0 bytes", cut(0), false},
        {"cut to 1 byte", cut(1), false},
        {"cut to 50 bytes", cut(50), false},
        {"cut to 123 bytes", cut(123), true},
        {"a text count one off", count_one_off, false},
        {"random bytes", random_bytes, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.write("vlq_config.cfg", c.bytes);
        dir.write("world_airports.dat", "db");
        const StartupDecision decision = decide_startup(dir.str());
        EXPECT_EQ(decision.path, StartupPath::DamagedSettings);
        // The database is what separates this path from a first run, and it has to survive the
        // decision.
        EXPECT_TRUE(dir.exists("world_airports.dat"));
        EXPECT_FALSE(dir.exists("vlq_config.cfg"));
        // The copy must match byte for byte, which also covers the empty file of the first row.
        EXPECT_EQ(dir.read("vlq_config.cfg.damaged"), c.bytes);
        EXPECT_EQ(decision.damaged_copy, platform::join_path(dir.str(), "vlq_config.cfg.damaged"));
        // Rows marked false leave earlier_fs_path unchecked; they do not assert that it is empty.
        if (c.folder_readable) {
            EXPECT_EQ(decision.earlier_fs_path, fs_path);
        }
        const std::string message = damaged_settings_message(decision);
        EXPECT_NE(message.find("could not be read"), std::string::npos);
        EXPECT_NE(message.find("vlq_config.cfg.damaged"), std::string::npos);

        // A second damaged file takes a number; the first stays.
        dir.write("vlq_config.cfg", "x");
        // The database is still there, so the new one-byte file counts as damaged again and gets
        // the suffix .1.
        EXPECT_EQ(decide_startup(dir.str()).damaged_copy,
                  platform::join_path(dir.str(), "vlq_config.cfg.damaged.1"));
        EXPECT_TRUE(dir.exists("vlq_config.cfg.damaged.1"));
        EXPECT_EQ(dir.read("vlq_config.cfg.damaged"), c.bytes);
    }
}

// The comparison of folders ignores letter case but not the drive. When no earlier folder is
// known, the database goes, as nothing shows that it belongs to the chosen simulator.
TEST(StartupDecision, AfterTheSetupTheSameFolderKeepsTheDatabase) {
    const struct {
        const char* name;
        std::optional<std::string> earlier;
        const char* chosen;
        bool kept;
    } cases[] = {
        {"the same folder", "C:\\Fs2002", "C:\\Fs2002", true},
        {"the same folder in other letters", "C:\\Fs2002", "c:\\FS2002", true},
        {"another folder", "C:\\Fs2002", "D:\\Fs2002", false},
        {"no folder could be read", std::nullopt, "C:\\Fs2002", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.write("world_airports.dat", "db");
        // The decision is built by hand with an empty damaged_copy, so this test depends on the
        // earlier folder alone.
        const StartupDecision decision{StartupPath::DamagedSettings, {}, c.earlier};
        EXPECT_EQ(keep_database_after_setup(dir.str(), decision, c.chosen), c.kept);
        // The return value and the file must agree: a result of false means the database has been
        // deleted.
        EXPECT_EQ(dir.exists("world_airports.dat"), c.kept);
    }
}

TEST(StartupDecision, AnAbandonedSetupPutsTheDamagedFileBack) {
    TempFolder dir;
    dir.write("vlq_config.cfg", "damaged");
    dir.write("world_airports.dat", "db");
    const StartupDecision decision = decide_startup(dir.str());
    // This needs the decision from the call above, which names the copy to move back.
    put_damaged_settings_back(dir.str(), decision);
    EXPECT_EQ(dir.read("vlq_config.cfg"),
              std::vector<std::uint8_t>({'d', 'a', 'm', 'a', 'g', 'e', 'd'}));
    // With the file back in place and the database untouched, the next start reaches the same
    // decision, so giving up the setup loses nothing.
    EXPECT_EQ(decide_startup(dir.str()).path, StartupPath::DamagedSettings);
}

// A missing settings file beside a database is still a first run; so is a database that holds
// nothing, which a scan that stored no airport would otherwise leave to every later start.
TEST(StartupDecision, AnEmptyDatabaseCountsAsNoneAndAStaleScanFileGoes) {
    const auto settings = settings::encode_settings(
        settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002));
    // The empty database outweighs the state of the settings: a single unreadable byte leads to a
    // first run here, not to DamagedSettings.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        TempFolder dir;
        dir.write("vlq_config.cfg", damaged ? std::vector<std::uint8_t>{1} : settings);
        dir.write("world_airports.dat", "");
        dir.write("world_airports.tmp", "left by a killed scan");
        EXPECT_EQ(decide_startup(dir.str()).path, StartupPath::FirstRun);
        EXPECT_FALSE(dir.exists("world_airports.dat"));
        EXPECT_FALSE(dir.exists("vlq_config.cfg"));
        EXPECT_FALSE(dir.exists("world_airports.tmp"));
    }
    // The leftover scan file also goes on a normal start, where the settings and the database stay
    // in use.
    TempFolder normal;
    normal.write("vlq_config.cfg", settings);
    normal.write("world_airports.dat", "db");
    normal.write("world_airports.tmp", "left by a killed scan");
    EXPECT_EQ(decide_startup(normal.str()).path, StartupPath::Normal);
    EXPECT_FALSE(normal.exists("world_airports.tmp"));
}

// On a file system that tells upper and lower case apart, a lookup by exact name would miss both
// files and report a first run.
TEST(StartupDecision, DataFileNamesMatchWhateverTheirCase) {
    TempFolder dir;
    dir.write("VLQ_CONFIG.CFG", settings::encode_settings(settings::default_settings(
                                    "C:\\Fs2002", settings::SimulatorVersion::Fs2002)));
    dir.write("World_Airports.dat", "db");
    EXPECT_EQ(decide_startup(dir.str()).path, StartupPath::Normal);
}

} // namespace
} // namespace velquist::session
