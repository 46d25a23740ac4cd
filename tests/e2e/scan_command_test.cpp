// SPDX-License-Identifier: GPL-3.0-or-later
// velquist-db scan run as a user runs it, on generated simulator folders.
#include "airportdb/airport_database.h"
#include "e2e/run_tool.h"
#include "settings/settings_record.h"
#include "support/sim_world.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace velquist {
namespace {

using testing::run_tool;
using testing::SimWorld;

// Builds a small simulator folder for each test, runs velquist-db on it as a child process and
// checks the exit status, the printed text and the files left in the program folder. scan() covers
// the usual call and icaos() reads the resulting database back through the library, not through
// the tool. Tests that need another folder or command call run_tool directly. Each test gets its
// own fixture object, so files that one removes or damages don't reach the next.
class ScanCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.write_bgl("Scenery/World/scenery/one.bgl",
                        {{"KSEA", "Seattle Tacoma Intl"}, {"KBFI", "Boeing Field King Co Intl"}});
        world.write_bgl("Scenery/World/scenery/two.bgl", {{"BIKF", "Keflavik"}});
        // Four bytes that give no airport: the file counts among the three files scanned, yet not
        // among those that failed.
        world.write_file("Scenery/World/scenery/other.bgl", {0, 1, 2, 3});
        // The second area has no folder but still counts, which is why the summary says two areas.
        world.write_library({{"World Airports", "Scenery\\World"}, {"No Folder", ""}});
    }

    testing::ToolRun scan(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"scan", world.fs_path(), "--program-folder",
                                         world.program_folder()};
        // Extra options go after the fixed arguments, so a test can add to the usual call but not
        // replace part of it.
        args.insert(args.end(), extra.begin(), extra.end());
        return run_tool(VELQUIST_DB, args);
    }

    std::vector<std::string> icaos() const {
        std::vector<std::string> result;
        for (const auto& head : airportdb::list_airports(world.program_folder())) {
            result.push_back(head.icao);
        }
        // Sorted so that the tests compare which airports are stored, not the order in which the
        // database holds them.
        std::ranges::sort(result);
        return result;
    }

    SimWorld world;
};

TEST_F(ScanCommandTest, ScansIntoTheProgramFolderAndSumsUp) {
    const auto run = scan();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(icaos(), (std::vector<std::string>{"BIKF", "KBFI", "KSEA"}));
    // The newline ends each number, so "Airports: 3" can't match 30 or 31. The time differs from
    // run to run, so only its label is looked for.
    for (const char* line :
         {"Areas: 2\n", "Files: 3\n", "Airports: 3\n", "Files that failed: 0\n", "Time: "}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
    }
    // Not a terminal: plain status lines, no bar drawn over itself.
    EXPECT_NE(run.out.find("World Airports\n"), std::string::npos);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    EXPECT_TRUE(run.err.empty()) << run.err;
    // A scan without a settings file must not create one, and its temporary copy of the library
    // must be gone.
    EXPECT_FALSE(world.root().exists("program/vlq_config.cfg"));
    EXPECT_FALSE(world.root().exists("program/sceneryCFG.tmp"));
}

TEST_F(ScanCommandTest, ASecondScanReplacesTheDatabase) {
    ASSERT_EQ(scan().status, 0);
    const auto first = world.root().read("program/world_airports.dat");
    ASSERT_EQ(scan().status, 0);
    // Equal bytes show that the second scan started afresh; adding to the old file would have made
    // it longer.
    EXPECT_EQ(world.root().read("program/world_airports.dat"), first);
}

// The scan's threads change nothing of what it writes; a count of 0 is refused before anything
// is scanned.
TEST_F(ScanCommandTest, AnyNumberOfJobsWritesTheSameDatabase) {
    ASSERT_EQ(scan({"--jobs", "1"}).status, 0);
    // The run with one job is the reference that the others must match byte for byte.
    const auto one = world.root().read("program/world_airports.dat");
    for (const char* jobs : {"2", "5"}) {
        SCOPED_TRACE(jobs);
        const auto run = scan({"--jobs", jobs});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("Airports: 3\n"), std::string::npos) << run.out;
        EXPECT_EQ(world.root().read("program/world_airports.dat"), one);
    }
    ASSERT_EQ(scan().status, 0);
    EXPECT_EQ(world.root().read("program/world_airports.dat"), one) << "as many jobs as cores";
    // The earlier runs left a database here; it is removed so that its absence at the end proves
    // the refused call wrote nothing.
    std::filesystem::remove(world.root().path() / "program/world_airports.dat");
    const auto refused = scan({"--jobs", "0"});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("--jobs"), std::string::npos) << refused.err;
    EXPECT_FALSE(world.root().exists("program/world_airports.dat"));
}

TEST_F(ScanCommandTest, TheCountsGoIntoAnExistingSettingsFile) {
    // The stored folder differs from the one scanned, and the counts differ from what the scan
    // will find, so the comparison below shows both what is updated and what is left alone.
    auto settings = settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    settings.airport_count = 41;
    settings.airspace_count = 3;
    ASSERT_TRUE(settings::create_settings(world.program_folder(), settings));
    ASSERT_EQ(scan().status, 0);
    const auto stored = settings::load_settings(world.program_folder() + "/vlq_config.cfg");
    ASSERT_TRUE(stored);
    // Only the two counts may change, 41 to 3 and 3 to 0; comparing whole records catches a change
    // in any other field.
    settings.airport_count = 3;
    settings.airspace_count = 0;
    EXPECT_EQ(*stored, settings);
}

TEST_F(ScanCommandTest, ADamagedSettingsFileIsLeftAloneAndNothingIsScanned) {
    // The length is given because the second byte is zero; taken as a plain C string, the text
    // would end after one byte.
    world.root().write("program/vlq_config.cfg", std::string_view("\x0d\x00Velq", 6));
    const auto run = scan();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("vlq_config.cfg"), std::string::npos) << run.err;
    EXPECT_EQ(world.root().read("program/vlq_config.cfg").size(), 6u);
    EXPECT_FALSE(world.root().exists("program/world_airports.dat"));
}

TEST_F(ScanCommandTest, AFolderWithoutALibraryFailsWithTheWarning) {
    // The summary is still printed, with no airports, so the failure shows in the status and the
    // warning, not in missing output.
    const auto run = run_tool(VELQUIST_DB, {"scan", world.root().str() + "/nowhere",
                                            "--program-folder", world.program_folder()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Warning: The scenery library could not be read"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("Airports: 0\n"), std::string::npos) << run.out;
}

TEST_F(ScanCommandTest, WithoutMagdecTheScanWarnsThatHeadingsAreTrue) {
    std::filesystem::remove(world.root().path() / "FS2002/Scenery/magdec.bgl");
    const auto run = scan();
    // Status 1 doesn't mean that nothing was written here: the three airports are stored all the
    // same, only with headings left uncorrected.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Warning: The magnetic variation table"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("stored as a true heading"), std::string::npos) << run.err;
    EXPECT_EQ(icaos().size(), 3u);
}

TEST_F(ScanCommandTest, TheProgramFolderDefaultsToTheCurrentDirectory) {
    // The child process inherits this directory, so leaving out --program-folder must lead to the
    // same place that icaos() reads.
    testing::CurrentDirectory cwd(world.program_folder());
    const auto run = run_tool(VELQUIST_DB, {"scan", world.fs_path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(icaos().size(), 3u);
}

TEST_F(ScanCommandTest, WithoutASimulatorFolderItSaysHowToCallIt) {
    const auto run = run_tool(VELQUIST_DB, {"scan"});
    EXPECT_NE(run.status, 0);
    // Both outputs are joined, so the test doesn't depend on which of them carries the usage text.
    EXPECT_NE((run.out + run.err).find("SIMULATOR-FOLDER"), std::string::npos);
    EXPECT_FALSE(world.root().exists("program/world_airports.dat"));
}

#ifndef _WIN32
// Folders whose names carry accented letters, as UTF-8 on disk: the scan reads every file (also
// one whose name Windows-1252 cannot hold), writes there, and list reads there too.
TEST_F(ScanCommandTest, AccentedSimulatorAndProgramFoldersAreScannedWrittenAndRead) {
    world.write_bgl("Scenery/World/scenery/\xCE\xA9mega.bgl", {{"LGAV", "Athens"}});
    const std::filesystem::path root = world.root().path();
    // The name is split into two literals because a hex escape takes in every hex digit that
    // follows: the c of "chargements" would become part of \xA9.
    const std::filesystem::path sim = root /
                                      "T\xC3\xA9l\xC3\xA9"
                                      "chargements" /
                                      "FS2002";
    const std::filesystem::path program = root / "Programme \xC3\xA9t\xC3\xA9";
    std::filesystem::create_directories(sim.parent_path());
    // After these moves the fixture's own paths no longer exist, so scan() and icaos() can't be
    // used and the test passes the new paths to run_tool. The parent folder has to be made first,
    // as rename doesn't create it.
    std::filesystem::rename(world.fs_path(), sim);
    std::filesystem::rename(world.program_folder(), program);

    const auto run = run_tool(VELQUIST_DB, {"scan", sim.string(), "--program-folder", program});
    EXPECT_EQ(run.status, 0) << run.err;
    // The fixture's three files and three airports, plus the one added above.
    EXPECT_NE(run.out.find("Files: 4\nAirports: 4\n"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(program / "world_airports.dat"));
    const auto list = run_tool(VELQUIST_DB, {"list", "--program-folder", program.string()});
    EXPECT_EQ(list.status, 0) << list.err;
    for (const char* line : {"BIKF - Keflavik\n", "KSEA - ", "KBFI - ", "LGAV - Athens\n"}) {
        EXPECT_NE(list.out.find(line), std::string::npos) << line << " in\n" << list.out;
    }
}

// A folder that Windows-1252 cannot name is refused under its own name, and nothing is written.
TEST_F(ScanCommandTest, AFolderWindows1252CannotNameIsRefusedByName) {
    const std::filesystem::path program = world.root().path() / "\xCE\xA9";
    std::filesystem::create_directory(program);
    for (const std::string command : {"scan", "list"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command, "--program-folder", program.string()};
        // Only scan takes a simulator folder; list is called with the program folder alone.
        if (command == "scan") {
            args.push_back(world.fs_path());
        }
        const auto run = run_tool(VELQUIST_DB, args);
        EXPECT_NE(run.status, 0);
        // The message must carry the name in its own UTF-8 bytes, not in a form with the
        // characters replaced.
        EXPECT_NE(run.err.find("the folder " + program.string() +
                               " holds characters that "
                               "Windows-1252 cannot"),
                  std::string::npos)
            << run.err;
    }
    // Checked after both commands, so even a leftover temporary file from either would fail here.
    EXPECT_TRUE(std::filesystem::is_empty(program));
}
#endif

} // namespace
} // namespace velquist
