// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_database.h"
#include "bgl_writer/bgl_builder.h"
#include "bgl_writer/facility_records.h"
#include "platform/file_listing.h"
#include "platform/paths.h"
#include "session/airport_count.h"
#include "session/scan_driver.h"
#include "session/startup_decision.h"
#include "settings/settings_record.h"
#include "support/sim_world.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#ifndef _WIN32
#include "support/file_size_limit.h"

#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velquist::session {
namespace {

#ifndef _WIN32
using testing::FileSizeLimit;
#endif

using testing::SimWorld;
using Airport = SimWorld::Airport;

class RecordingView : public ScanView {
public:
    void show_status(std::string_view status) override { statuses.emplace_back(status); }
    void show_progress(const ScanProgress& progress) override {
        EXPECT_LE(progress.value, progress.maximum);
        progresses.push_back(progress);
    }

    std::vector<std::string> statuses;
    std::vector<ScanProgress> progresses;
};

class ScanDriverTest : public ::testing::Test {
protected:
    // Runs the scan to its end; the number of steps that did not finish it.
    int run_scan() {
        EXPECT_EQ(driver.prepare(), Preparation::ScanArmed);
        int steps = 0;
        while (driver.scan_step() == ScanTick::Scanning) {
            ++steps;
            if (steps > 10000) {
                ADD_FAILURE() << "the scan does not end";
                break;
            }
        }
        return steps;
    }

    std::vector<std::string> database_icaos() const {
        std::vector<std::string> icaos;
        for (const auto& head : airportdb::list_airports(state.program_folder)) {
            icaos.push_back(head.icao);
        }
        return icaos;
    }

    // The scan's lower-case path of a file under the simulator folder.
    std::string local(std::string_view relative) const {
        std::string tail(relative);
        std::ranges::replace(tail, '/', '\\');
        return world.fs_path() + "\\" + tail;
    }

    SimWorld world;
    session::AppState state = world.first_run_state();
    RecordingView view;
    ScanDriver driver{state, ScanSource::of(state.settings), view};
};

TEST_F(ScanDriverTest, StepsAndFileTotalFollowTheLibrary) {
    // Folder a holds two files of one airport each, folder b one file.
    const struct {
        const char* name;
        std::vector<SimWorld::Area> areas;
        int steps;
        int file_total;
        std::vector<std::string> icaos;
    } cases[] = {
        {"no area", {}, 0, 0, {}},
        {"areas without a folder",
         {{"No Local", ""}, {"Missing", "Scenery\\Nowhere"}, {"Blank", "   "}},
         3,
         0,
         {}},
        {"an empty folder", {{"Empty", "Scenery\\Empty"}}, 1, 0, {}},
        {"one folder of two files", {{"A", "Scenery\\A"}}, 3, 2, {"AAA1", "AAA2"}},
        {"one folder of three files", {{"C", "Scenery\\C"}}, 4, 3, {"CCC1", "CCC2", "CCC3"}},
        {"the same folder twice in a row",
         {{"A", "Scenery\\A"}, {"A again", "scenery\\a"}},
         4,
         4,
         {"AAA1", "AAA2"}},
        {"the same folder with an empty area between",
         {{"A", "Scenery\\A"}, {"No Local", ""}, {"A again", "Scenery\\A"}},
         5,
         4,
         {"AAA1", "AAA2"}},
        {"the same folder with another folder between",
         {{"A", "Scenery\\A"}, {"B", "Scenery\\B"}, {"A again", "Scenery\\A"}},
         6,
         5,
         {"AAA1", "AAA2", "BBB1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimWorld w;
        w.make_folder("Scenery/Empty/scenery");
        w.write_bgl("Scenery/A/scenery/a1.bgl", {{"AAA1", "First A"}});
        w.write_bgl("Scenery/A/scenery/a2.bgl", {{"AAA2", "Second A"}});
        w.write_bgl("Scenery/B/scenery/b1.bgl", {{"BBB1", "First B"}});
        for (int i = 1; i <= 3; ++i) {
            w.write_bgl("Scenery/C/scenery/c" + std::to_string(i) + ".bgl",
                        {{"CCC" + std::to_string(i), "C"}});
        }
        w.write_library(c.areas);
        session::AppState s = w.first_run_state();
        RecordingView v;
        ScanDriver d(s, ScanSource::of(s.settings), v);
        ASSERT_EQ(d.prepare(), Preparation::ScanArmed);
        EXPECT_EQ(d.file_total(), c.file_total);
        EXPECT_EQ(d.progress(), (ScanProgress{0, 0, static_cast<float>(c.file_total) + 1}));
        int steps = 0;
        while (d.scan_step() == ScanTick::Scanning && steps <= 100) {
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        std::vector<std::string> icaos;
        for (const auto& head : airportdb::list_airports(s.program_folder)) {
            icaos.push_back(head.icao);
        }
        // Within a folder the listing's order decides, so only the multiset is compared here.
        auto sorted = [](std::vector<std::string> names) {
            std::ranges::sort(names);
            return names;
        };
        EXPECT_EQ(sorted(icaos), sorted(c.icaos));
        EXPECT_EQ(d.airport_count(), static_cast<std::int32_t>(c.icaos.size()));
        EXPECT_FALSE(d.scanning());
        // A scan that found nothing says so rather than report a success.
        EXPECT_EQ(d.finishing_message().text == scan_success_message, !c.icaos.empty())
            << d.finishing_message().text;
    }
}

TEST_F(ScanDriverTest, StatusesAndProgressOfAScan) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
    world.write_bgl("Scenery/World/scenery/two.bgl", {{"KTWO", "Two"}});
    world.write_library({{"World Airports", "Scenery\\World"}});
    EXPECT_EQ(run_scan(), 3);
    EXPECT_EQ(view.statuses, (std::vector<std::string>{
                                 "Magdec.bgl File", "Scenery.cfg File", "World Airports",
                                 "World Airports", "World Airports", "Updating Configuration..."}));
    // One step per file; the finishing tick leaves the bar one step short of full, and the end
    // of the scan puts it back to 0.
    EXPECT_EQ(view.progresses, (std::vector<ScanProgress>{{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}));
    EXPECT_EQ(progress_text(view.progresses.back()), "2 of 2 files");
    driver.complete();
    EXPECT_EQ(view.progresses,
              (std::vector<ScanProgress>{{0, 0, 3}, {1, 0, 3}, {2, 0, 3}, {0, 0, 3}}));
    EXPECT_FALSE(state.first_run);
}

TEST_F(ScanDriverTest, TheDatabaseFollowsLibraryListingAndNameListOrder) {
    const std::map<std::string, std::vector<std::string>> north = {
        {"n1.bgl", {"NAA1", "NAA2"}}, {"n2.bgl", {"NBB1", "NBB2"}}, {"n3.bgl", {"NCC1"}}};
    for (const auto& [file, icaos] : north) {
        std::vector<Airport> airports;
        for (const std::string& icao : icaos) {
            airports.push_back({icao, "North"});
        }
        world.write_bgl("Scenery/North/scenery/" + file, airports);
    }
    world.write_bgl("Scenery/South/scenery/s1.bgl", {{"SAA1", "S"}, {"SAA2", "S"}});
    world.write_library({{"South", "Scenery\\South"}, {"North", "Scenery\\North"}});
    run_scan();

    // Areas in library order, files in the listing's own order, airports in name-list order.
    std::vector<std::string> expected = {"SAA1", "SAA2"};
    platform::FileListing listing(local("scenery/north/scenery"));
    for (std::string name = listing.next_name(); !name.empty(); name = listing.next_name()) {
        const auto& icaos = north.at(name);
        expected.insert(expected.end(), icaos.begin(), icaos.end());
    }
    EXPECT_EQ(database_icaos(), expected);
}

TEST_F(ScanDriverTest, CapitalsInFileAndFolderNamesAreFoundAndKeptAsListed) {
    world.write_bgl("Scenery/World/Scenery/AIRPORT.BGL", {{"KCAP", "Capitals"}});
    world.write_bgl("Scenery/World/Scenery/Mixed.Bgl", {{"KMIX", "Mixed"}});
    world.write_file("Scenery/World/Scenery/notes.txt", {1, 2, 3});
    world.write_file("Scenery/World/Scenery/.hidden.bgl",
                     testing::airport_bgl({{"KHID", "Hidden"}}));
    world.make_folder("Scenery/World/Scenery/folder.bgl");
    world.write_library({{"World", "Scenery\\World"}});
    ASSERT_EQ(driver.prepare(), Preparation::ScanArmed);
    EXPECT_EQ(driver.file_total(), 2);
    std::vector<std::string> opened;
    while (driver.scan_step() == ScanTick::Scanning) {
        if (opened.empty() || opened.back() != driver.current_file()) {
            opened.push_back(driver.current_file());
        }
    }
    std::ranges::sort(opened);
    EXPECT_EQ(opened, (std::vector<std::string>{local("Scenery/World/scenery/AIRPORT.BGL"),
                                                local("Scenery/World/scenery/Mixed.Bgl")}));
    auto icaos = database_icaos();
    std::ranges::sort(icaos);
    EXPECT_EQ(icaos, (std::vector<std::string>{"KCAP", "KMIX"}));
}

#ifndef _WIN32
// On a file system that tells letter case apart, names in other letters are other files and
// folders: each is read under its own name, and what exists as written is what is read.
TEST_F(ScanDriverTest, NamesDifferingOnlyInLetterCaseAreDistinctFiles) {
    world.write_bgl("Scenery/World/scenery/A.BGL", {{"KUPP", "Upper"}});
    world.write_bgl("Scenery/World/scenery/a.bgl", {{"KLOW", "Lower"}});
    // Lower-case namesakes of the simulator folder and of an area folder, beside them.
    world.root().write("fs2002/scenery/world/scenery/a.bgl",
                       testing::airport_bgl({{"XSIM", "Namesake"}}));
    world.write_bgl("Scenery/Addon/scenery/b.bgl", {{"KADD", "Addon"}});
    world.write_bgl("scenery/addon/scenery/b.bgl", {{"XARE", "Namesake"}});
    world.write_library({{"World", "Scenery\\World"}, {"Addon", "Scenery\\Addon"}});
    run_scan();
    auto icaos = database_icaos();
    std::ranges::sort(icaos);
    EXPECT_EQ(icaos, (std::vector<std::string>{"KADD", "KLOW", "KUPP"}));
    EXPECT_EQ(driver.tally().files, 3);
}
#endif

// Letter case in the library and on disk changes nothing in what is stored (the world's own
// Scenery folder is shared by both): one file per folder, so that the listing order cannot differ.
TEST(ScanLetterCase, AMixedCaseWorldGivesTheDatabaseOfItsLowerCaseTwin) {
    auto database_of = [](bool mixed) {
        SimWorld world;
        std::vector<SimWorld::Area> areas;
        for (int i = 0; i < 3; ++i) {
            const std::string folder =
                (mixed ? "Scenery/AREA" : "Scenery/area") + std::to_string(i);
            const std::string file =
                mixed ? (i % 2 ? "/Scenery/AP.BGL" : "/SCENERY/Ap.Bgl") : "/scenery/ap.bgl";
            world.write_bgl(folder + file, {{"KAA" + std::to_string(i), "Airport"}});
            areas.push_back({"Area", mixed ? "scenery\\Area" + std::to_string(i)
                                           : "Scenery\\area" + std::to_string(i)});
        }
        world.write_library(areas);
        session::AppState state = world.first_run_state();
        RecordingView view;
        ScanDriver driver(state, ScanSource::of(state.settings), view);
        EXPECT_EQ(driver.prepare(), Preparation::ScanArmed);
        while (driver.scan_step() == ScanTick::Scanning) {
        }
        EXPECT_EQ(driver.airport_count(), 3);
        return world.root().read("program/world_airports.dat");
    };
    EXPECT_EQ(database_of(true), database_of(false));
}

// Files read and decoded on worker threads, any number of them, give the one-thread scan's
// database byte for byte, its counts, its progress and its warning: failing files, a folder met
// twice in a row and again later, and an area without a folder among many good files.
TEST_F(ScanDriverTest, WorkerThreadsGiveTheSameScan) {
    bgl_writer::BglBuilder damaged;
    damaged.block(0).entries.push_back({.name = "Bad", .length = 0x10000 + 8});
    world.write_file("Scenery/A/scenery/damaged.bgl", damaged.build());
    world.write_file("Scenery/B/scenery/damaged too.bgl", damaged.build());
    world.write_file("Scenery/A/scenery/unsigned.bgl",
                     bgl_writer::BglBuilder().signature(0x87654320).build());
    world.write_file("Scenery/B/scenery/short.bgl", {0x21, 0x43});
    for (int i = 0; i < 40; ++i) {
        std::vector<Airport> airports;
        for (int k = 0; k <= i % 3; ++k) {
            airports.push_back({"K" + std::to_string(100 + i) + std::to_string(k), "Field"});
        }
        world.write_bgl((i % 2 ? "Scenery/A/scenery/f" : "Scenery/B/scenery/f") +
                            std::to_string(i) + ".bgl",
                        airports);
    }
    world.write_library({{"A", "Scenery\\A"},
                         {"A again", "Scenery\\A"},
                         {"Nothing", ""},
                         {"B", "Scenery\\B"},
                         {"A later", "Scenery\\A"}});
    struct Scan {
        std::vector<std::uint8_t> database;
        std::int32_t airports;
        int files;
        int failed;
        ScanProgress progress;
        std::string message;
    };
    auto scan_with = [&](unsigned jobs) {
        AppState s = world.first_run_state();
        RecordingView v;
        ScanDriver d(s, ScanSource::of(s.settings), v, airportdb::DatabaseAppender::unlimited,
                     jobs);
        EXPECT_EQ(d.prepare(), Preparation::ScanArmed);
        while (d.scan_step() == ScanTick::Scanning) {
        }
        return Scan{world.root().read("program/world_airports.dat"),
                    d.airport_count(),
                    d.tally().files,
                    d.tally().failed_files,
                    d.progress(),
                    d.finishing_message().text};
    };
    const Scan one = scan_with(1);
    // Folder A's 39 airports and B's 40, each folder once ("A again" and "A later" add nothing).
    ASSERT_EQ(one.airports, 79);
    EXPECT_EQ(one.failed, 2) << "the damaged files, named in listing order";
    // Two jobs fill the files in flight; each count ends on a short run of files.
    for (const unsigned jobs : {2u, 3u, 8u}) {
        SCOPED_TRACE(jobs);
        const Scan many = scan_with(jobs);
        EXPECT_TRUE(many.database == one.database);
        EXPECT_EQ(many.airports, one.airports);
        EXPECT_EQ(many.files, one.files);
        EXPECT_EQ(many.failed, one.failed);
        EXPECT_EQ(many.progress, one.progress);
        EXPECT_EQ(many.message, one.message);
    }
}

TEST_F(ScanDriverTest, FilesThatFailStillAdvanceTheProgress) {
    bgl_writer::BglBuilder damaged;
    damaged.block(0).entries.push_back({.name = "Bad", .length = 0x10000 + 8});
    world.write_file("Scenery/World/scenery/damaged.bgl", damaged.build());
    world.write_file("Scenery/World/scenery/unsigned.bgl",
                     bgl_writer::BglBuilder().signature(0x87654320).build());
    world.write_file("Scenery/World/scenery/short.bgl", {0x21, 0x43});
    world.write_bgl("Scenery/World/scenery/good.bgl", {{"GOOD", "Good"}});
    world.write_bgl("Scenery/World/scenery/vanishing.bgl", {{"GONE", "Gone"}});
    world.write_library({{"World", "Scenery\\World"}});
    ASSERT_EQ(driver.prepare(), Preparation::ScanArmed);
    ASSERT_EQ(driver.file_total(), 5);

    // The listing has started; a file it still has to hand out disappears before its turn.
    ASSERT_EQ(driver.scan_step(), ScanTick::Scanning);
    if (driver.current_file().ends_with("vanishing.bgl")) {
        std::filesystem::remove(world.root().path() / "FS2002/Scenery/World/scenery/good.bgl");
    } else {
        std::filesystem::remove(world.root().path() / "FS2002/Scenery/World/scenery/vanishing.bgl");
    }
    while (driver.scan_step() == ScanTick::Scanning) {
    }
    // A POSIX listing read ahead still hands out the file that went, which then fails to open;
    // a Windows listing may no longer see it at all. Each file handled moved the bar on by one.
    const int handled = driver.tally().files;
    EXPECT_TRUE(handled == 5 || handled == 4) << handled;
    EXPECT_EQ(driver.progress(), (ScanProgress{static_cast<float>(handled), 0, 6}));
    EXPECT_EQ(driver.tally().failed_files, handled - 3);
    EXPECT_EQ(database_icaos().size(), 1u);
    // The failed files are named; the unsigned and the short one are simply no BGL.
    const ScanMessage message = driver.finishing_message();
    EXPECT_TRUE(message.warning);
    EXPECT_NE(message.text.find("Some files could not be read"), std::string::npos);
    EXPECT_NE(message.text.find(platform::shown_path("World\\scenery\\damaged.bgl")),
              std::string::npos)
        << message.text;
    EXPECT_EQ(message.text.find("unsigned.bgl"), std::string::npos);
    EXPECT_EQ(message.text.find("short.bgl"), std::string::npos);
}

// Two folders named by turns, in other texts and through a link, are each scanned once, in the
// order of their first areas; the areas that repeat them are counted.
TEST_F(ScanDriverTest, EachFolderIsScannedOnceWhateverNamesIt) {
    world.write_bgl("Scenery/A/scenery/a.bgl", {{"KAAA", "A"}});
    world.write_bgl("Scenery/B/scenery/b.bgl", {{"KBBB", "B"}});
    std::vector<SimWorld::Area> areas = {{"B first", "Scenery\\B"}};
    const char* names[] = {"Scenery\\A", "Scenery\\B", "scenery\\x\\..\\a", "Scenery\\.\\B"};
    for (int i = 0; i < 400; ++i) {
        areas.push_back({"Area " + std::to_string(i), names[i % 4]});
    }
#ifndef _WIN32
    std::filesystem::create_directory_symlink(world.root().path() / "FS2002/Scenery/A",
                                              world.root().path() / "FS2002/Scenery/Link");
    areas.push_back({"Through a link", "Scenery\\Link"});
#endif
    world.write_library(areas);
    run_scan();
    EXPECT_EQ(database_icaos(), (std::vector<std::string>{"KBBB", "KAAA"}));
    EXPECT_EQ(driver.tally().repeated_areas, static_cast<int>(areas.size()) - 2);
    EXPECT_FALSE(driver.finishing_message().warning);
}

TEST_F(ScanDriverTest, TheWarningNamesTenFailedFilesAndCountsTheRest) {
    for (int i = 0; i < 13; ++i) {
        bgl_writer::BglBuilder damaged;
        damaged.block(0).entries.push_back({.name = "Bad", .length = 0x10000 + 8});
        world.write_file("Scenery/World/scenery/bad" + std::to_string(i) + ".bgl", damaged.build());
    }
    world.write_library({{"World", "Scenery\\World"}});
    run_scan();
    const std::string text = driver.finishing_message().text;
    EXPECT_EQ(driver.tally().failed_files, 13);
    EXPECT_NE(text.find(" and 3 more."), std::string::npos) << text;
    int named = 0;
    for (std::size_t at = text.find("bad"); at != std::string::npos;
         at = text.find("bad", at + 1)) {
        ++named;
    }
    EXPECT_EQ(named, 10);
}

TEST_F(ScanDriverTest, TheMaximumFollowsFilesThatWereNotCounted) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
    world.write_library({{"World", "Scenery\\World"}});
    ASSERT_EQ(driver.prepare(), Preparation::ScanArmed);
    world.write_bgl("Scenery/World/scenery/two.bgl", {{"KTWO", "Two"}});
    world.write_bgl("Scenery/World/scenery/three.bgl", {{"KTRE", "Three"}});
    while (driver.scan_step() == ScanTick::Scanning) {
    }
    EXPECT_EQ(driver.file_total(), 1);
    EXPECT_EQ(driver.progress(), (ScanProgress{3, 0, 4}));
    EXPECT_EQ(progress_text(driver.progress()), "3 of 3 files");
    EXPECT_EQ(database_icaos().size(), 3u);
}

TEST_F(ScanDriverTest, TheCountsReachTheSettingsFileWhenThereIsOne) {
    world.write_bgl("Scenery/World/scenery/two.bgl", {{"KONE", "One"}, {"KTWO", "Two"}});
    world.write_library({{"World", "Scenery\\World"}});
    state.settings =
        settings::default_settings(world.fs_path(), settings::SimulatorVersion::Fs2002);
    state.settings.airport_count = 99;
    state.settings.airspace_count = 7;
    ASSERT_TRUE(settings::create_settings(state.program_folder, state.settings));
    run_scan();
    const auto stored = settings::load_settings(state.program_folder + "/vlq_config.cfg");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->airport_count, 2);
    EXPECT_EQ(stored->airspace_count, 0);
    EXPECT_EQ(*stored, state.settings);
}

// A scan may read another simulator folder than the settings name (velquist-db scan does): the
// library, the variation table and the warning are that folder's, and the settings keep their
// folder while they take the new count.
TEST_F(ScanDriverTest, AScanOfAnotherFolderReadsItAndTheSettingsKeepTheirFolder) {
    world.write_bgl("Scenery/World/scenery/two.bgl", {{"KONE", "One"}, {"KTWO", "Two"}});
    world.write_library({{"World", "Scenery\\World"}});
    std::filesystem::remove(world.root().path() / "FS2002/Scenery/magdec.bgl");
    // The settings' folder has a library of its own and a whole table.
    const SimWorld named;
    named.write_bgl("Scenery/World/scenery/one.bgl", {{"KOLD", "Old"}});
    named.write_library({{"World", "Scenery\\World"}});
    state.settings =
        settings::default_settings(named.fs_path(), settings::SimulatorVersion::Fs2002);
    state.settings.airport_count = 1;
    ASSERT_TRUE(settings::create_settings(state.program_folder, state.settings));

    ScanDriver other(state, {world.fs_path()}, view);
    ASSERT_EQ(other.prepare(), Preparation::ScanArmed);
    while (other.scan_step() == ScanTick::Scanning) {
    }
    EXPECT_EQ(database_icaos(), (std::vector<std::string>{"KONE", "KTWO"}));
    const std::string text = other.finishing_message().text;
    EXPECT_NE(text.find("every runway heading is stored as a true heading"), std::string::npos)
        << text;
    EXPECT_NE(text.find(platform::shown_path(world.fs_path())), std::string::npos) << text;
    EXPECT_EQ(text.find(platform::shown_path(named.fs_path())), std::string::npos) << text;
    const auto stored = settings::load_settings(state.program_folder + "/vlq_config.cfg");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fs_path, named.fs_path());
    EXPECT_EQ(stored->airport_count, 2);
    EXPECT_EQ(*stored, state.settings);
}

#ifndef _WIN32
TEST_F(ScanDriverTest, ASettingsFileThatCannotBeWrittenEndsInAWarning) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "O"}});
    world.write_library({{"World", "Scenery\\World"}});
    state.settings =
        settings::default_settings(world.fs_path(), settings::SimulatorVersion::Fs2002);
    ASSERT_TRUE(settings::create_settings(state.program_folder, state.settings));
    const auto settings_size = world.root().read("program/vlq_config.cfg").size();
    {
        // Writes past the settings file's length fail, the short database's not (root may write
        // any file, so no permission can do it).
        const FileSizeLimit limit(settings_size - 1);
        run_scan();
    }
    ASSERT_TRUE(world.root().exists("program/world_airports.dat"));
    const ScanMessage message = driver.finishing_message();
    EXPECT_TRUE(message.warning);
    EXPECT_NE(message.text.find("vlq_config.cfg could not be written in " + state.program_folder),
              std::string::npos);
}
#endif

TEST_F(ScanDriverTest, WithoutASettingsFileNoneIsCreated) {
    world.write_library({});
    run_scan();
    EXPECT_FALSE(world.root().exists("program/vlq_config.cfg"));
}

TEST_F(ScanDriverTest, AnUnreadableLibraryEndsInAWarning) {
    run_scan();
    const ScanMessage message = driver.finishing_message();
    EXPECT_TRUE(message.warning);
    EXPECT_NE(message.text.find("scenery library could not be read"), std::string::npos);
    EXPECT_NE(message.text.find(platform::shown_path(world.fs_path() + "\\scenery.cfg")),
              std::string::npos);
    EXPECT_EQ(driver.tally().areas, 0);
}

TEST_F(ScanDriverTest, AnAirportThatCannotBeWrittenEndsInAWarningAndKeepsTheOldDatabase) {
    // A folder in the way of the file the scan writes, or of the one the finished scan replaces.
    for (const char* in_the_way : {"program/world_airports.tmp", "program/world_airports.dat"}) {
        SCOPED_TRACE(in_the_way);
        SimWorld w;
        w.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
        w.write_library({{"World", "Scenery\\World"}});
        w.root().make_folder(in_the_way);
        AppState s = w.first_run_state();
        RecordingView v;
        ScanDriver d(s, ScanSource::of(s.settings), v);
        ASSERT_EQ(d.prepare(), Preparation::ScanArmed);
        while (d.scan_step() == ScanTick::Scanning) {
        }
        const ScanMessage message = d.finishing_message();
        EXPECT_TRUE(message.warning);
        EXPECT_NE(message.text.find("could not be written"), std::string::npos);
        EXPECT_NE(message.text.find(platform::shown_path(s.program_folder)), std::string::npos);
#ifndef _WIN32
        // The stored texts' "\\" is no separator to a POSIX user.
        EXPECT_EQ(message.text.find('\\'), std::string::npos) << message.text;
#endif
        EXPECT_EQ(message.text.find("scenery library"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_directory(w.root().path() / in_the_way));
        // No partly written file is left behind.
        EXPECT_FALSE(
            std::filesystem::is_regular_file(w.root().path() / "program/world_airports.tmp"));
    }
}

// The scan writes beside world_airports.dat, which only a finished scan replaces.
TEST_F(ScanDriverTest, TheDatabaseIsReplacedOnlyByAFinishedScan) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
    world.write_bgl("Scenery/World/scenery/two.bgl", {{"KTWO", "Two"}});
    world.write_library({{"World", "Scenery\\World"}});
    world.root().write("program/world_airports.dat", "old");
    // Left by a scan that crashed: no part of this one.
    world.root().write("program/world_airports.tmp", "stale");
    ASSERT_EQ(driver.prepare(), Preparation::ScanArmed);
    EXPECT_FALSE(world.root().exists("program/world_airports.tmp"));
    ASSERT_EQ(driver.scan_step(), ScanTick::Scanning);
    EXPECT_TRUE(world.root().exists("program/world_airports.tmp"));
    EXPECT_EQ(world.root().read("program/world_airports.dat"),
              std::vector<std::uint8_t>({'o', 'l', 'd'}));
    while (driver.scan_step() == ScanTick::Scanning) {
    }
    EXPECT_FALSE(world.root().exists("program/world_airports.tmp"));
    EXPECT_EQ(database_icaos().size(), 2u);
    EXPECT_FALSE(driver.finishing_message().warning);
}

// Putting the database in place flushes it to the disk, which takes a while for a large one: the
// window says what it waits for before that, not after it (with the workers too, whose steps
// write behind them).
TEST_F(ScanDriverTest, TheClosingStatusComesBeforeTheDatabaseIsPutInPlace) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
    world.write_bgl("Scenery/World/scenery/two.bgl", {{"KTWO", "Two"}});
    world.write_library({{"World", "Scenery\\World"}});
    class PlacementView : public RecordingView {
    public:
        explicit PlacementView(const SimWorld& w)
            : m_world(w) {}
        void show_status(std::string_view status) override {
            if (status == "Updating Configuration...") {
                database_at_status = m_world.root().read("program/world_airports.dat");
            }
        }
        std::vector<std::uint8_t> database_at_status;

    private:
        const SimWorld& m_world;
    };
    for (const unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE(jobs);
        world.root().write("program/world_airports.dat", "old");
        AppState s = world.first_run_state();
        PlacementView v(world);
        ScanDriver d(s, ScanSource::of(s.settings), v, airportdb::DatabaseAppender::unlimited,
                     jobs);
        ASSERT_EQ(d.prepare(), Preparation::ScanArmed);
        while (d.scan_step() == ScanTick::Scanning) {
        }
        EXPECT_EQ(v.database_at_status, std::vector<std::uint8_t>({'o', 'l', 'd'}));
        EXPECT_EQ(airportdb::list_airports(s.program_folder).size(), 2u);
    }
}

TEST_F(ScanDriverTest, AnAbandonedScanDeletesItsPartialDatabaseAndKeepsTheOldOne) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
    world.write_bgl("Scenery/World/scenery/two.bgl", {{"KTWO", "Two"}});
    world.write_library({{"World", "Scenery\\World"}});
    world.root().write("program/world_airports.dat", "old");
    ASSERT_EQ(driver.prepare(), Preparation::ScanArmed);
    ASSERT_EQ(driver.scan_step(), ScanTick::Scanning);
    ASSERT_TRUE(world.root().exists("program/world_airports.tmp"));
    EXPECT_TRUE(driver.scanning());
    driver.discard_partial_database();
    EXPECT_FALSE(world.root().exists("program/world_airports.tmp"));
    EXPECT_EQ(world.root().read("program/world_airports.dat"),
              std::vector<std::uint8_t>({'o', 'l', 'd'}));
    EXPECT_FALSE(driver.scanning());
}

// Runs of files are still queued and being scanned when the scan is abandoned.
TEST_F(ScanDriverTest, AnAbandonedScanWithWorkersStopsThemAndKeepsTheOldDatabase) {
    for (int i = 0; i < 60; ++i) {
        world.write_bgl("Scenery/World/scenery/f" + std::to_string(i) + ".bgl",
                        {{"K" + std::to_string(100 + i), "Field"}});
    }
    world.write_library({{"World", "Scenery\\World"}});
    world.root().write("program/world_airports.dat", "old");
    AppState s = world.first_run_state();
    RecordingView v;
    ScanDriver d(s, ScanSource::of(s.settings), v, airportdb::DatabaseAppender::unlimited, 2);
    ASSERT_EQ(d.prepare(), Preparation::ScanArmed);
    for (int step = 0; step < 40; ++step) {
        ASSERT_EQ(d.scan_step(), ScanTick::Scanning);
    }
    d.discard_partial_database();
    EXPECT_FALSE(world.root().exists("program/world_airports.tmp"));
    EXPECT_EQ(world.root().read("program/world_airports.dat"),
              std::vector<std::uint8_t>({'o', 'l', 'd'}));
    EXPECT_FALSE(d.scanning());
}

// An empty list must not take the place of a whole one.
TEST_F(ScanDriverTest, AScanWithoutAirportsKeepsTheOldDatabase) {
    world.write_library({{"World", "Scenery\\World"}});
    world.root().write("program/world_airports.dat", "old");
    run_scan();
    EXPECT_EQ(world.root().read("program/world_airports.dat"),
              std::vector<std::uint8_t>({'o', 'l', 'd'}));
    EXPECT_FALSE(world.root().exists("program/world_airports.tmp"));
    const ScanMessage message = driver.finishing_message();
    EXPECT_TRUE(message.warning);
    EXPECT_NE(message.text.find("found no airport"), std::string::npos);
    EXPECT_NE(message.text.find("old database"), std::string::npos);
}

// A disk that fills up at the first, a middle or the last record: the scan's file is deleted, and
// the old database and the settings' counts stay exactly as they were, on disk and in memory.
TEST_F(ScanDriverTest, ADiskThatFillsUpKeepsTheOldDatabaseAndCounts) {
    for (int i = 1; i <= 5; ++i) {
        world.write_bgl("Scenery/World/scenery/f" + std::to_string(i) + ".bgl",
                        {{"KAA" + std::to_string(i), "Airport " + std::to_string(i)}});
    }
    world.write_library({{"World", "Scenery\\World"}});
    // The whole database's record starts, from a scan with room enough.
    run_scan();
    const auto whole = world.root().read("program/world_airports.dat");
    std::vector<std::uint64_t> starts;
    for (const auto& head : airportdb::list_airports(state.program_folder)) {
        starts.push_back(static_cast<std::uint64_t>(head.position - 1));
    }
    ASSERT_EQ(starts.size(), 5u);

    const struct {
        const char* name;
        std::uint64_t room;
    } cases[] = {
        {"a disk already full", 0},
        {"full at the first record", starts[1] - 1},
        {"full at a middle record", starts[2] + 10},
        {"full at the last record", whole.size() - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.root().write("program/world_airports.dat", "old database");
        session::AppState s = world.first_run_state();
        s.settings =
            settings::default_settings(world.fs_path(), settings::SimulatorVersion::Fs2002);
        s.settings.airport_count = 10;
        ASSERT_TRUE(settings::create_settings(s.program_folder, s.settings));
        const auto settings_before = world.root().read("program/vlq_config.cfg");
        RecordingView v;
        ScanDriver d(s, ScanSource::of(s.settings), v, c.room);
        ASSERT_EQ(d.prepare(), Preparation::ScanArmed);
        while (d.scan_step() == ScanTick::Scanning) {
        }
        EXPECT_EQ(world.root().read("program/world_airports.dat"),
                  std::vector<std::uint8_t>(
                      {'o', 'l', 'd', ' ', 'd', 'a', 't', 'a', 'b', 'a', 's', 'e'}));
        EXPECT_FALSE(world.root().exists("program/world_airports.tmp"));
        EXPECT_EQ(world.root().read("program/vlq_config.cfg"), settings_before);
        EXPECT_EQ(s.settings.airport_count, 10);
        const ScanMessage message = d.finishing_message();
        EXPECT_TRUE(message.warning);
        EXPECT_NE(message.text.find("disk is not full"), std::string::npos) << message.text;
        EXPECT_NE(
            message.text.find("The old database " +
                              platform::shown_path(s.program_folder + "\\world_airports.dat") +
                              " was kept as it was."),
            std::string::npos)
            << message.text;
    }
}

TEST_F(ScanDriverTest, AFinishedDatabaseIsNotDiscarded) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
    world.write_library({{"World", "Scenery\\World"}});
    run_scan();
    driver.discard_partial_database();
    EXPECT_TRUE(world.root().exists("program/world_airports.dat"));
}

// Runway 16 of KSEA points at 180 degrees true; 3277 units of variation are 18 degrees east.
TEST_F(ScanDriverTest, WithoutMagdecHeadingsAreStoredTrueAndTheScanSaysSo) {
    using namespace bgl_writer;
    const double lat = 47.45;
    const double lon = -122.31;
    world.write_file(
        "Scenery/World/scenery/ksea.bgl",
        BglBuilder()
            .add_airport("Seattle Tacoma Intl",
                         concat({airport_header_record(latitude_raw(lat), angle_raw(lon), 0),
                                 icao_record("KSEA"),
                                 runway_record({latitude_raw(lat), angle_raw(lon), 0,
                                                angle_raw(180), 9000, 150, 1, 16})}))
            .build());
    world.write_library({{"World", "Scenery\\World"}});
    // A table the file holds only in part loads what it holds, and KSEA's column lies beyond.
    const auto whole = build_magdec(std::vector<std::int16_t>(65160, 3277));
    const std::vector<std::uint8_t> half(whole.begin(), whole.end() - 65160);
    const struct {
        const char* name;
        std::optional<std::vector<std::uint8_t>> magdec;
        std::int16_t heading;
        bool warning;
    } cases[] = {{"with magdec.bgl", whole, 162, false},
                 {"without it", std::nullopt, 180, true},
                 {"with half its table", half, 180, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto magdec = world.root().path() / "FS2002/Scenery/magdec.bgl";
        std::filesystem::remove(magdec);
        if (c.magdec) {
            world.root().write("FS2002/Scenery/magdec.bgl", *c.magdec);
        }
        AppState s = world.first_run_state();
        RecordingView v;
        ScanDriver d(s, ScanSource::of(s.settings), v);
        ASSERT_EQ(d.prepare(), Preparation::ScanArmed);
        while (d.scan_step() == ScanTick::Scanning) {
        }
        const auto heads = airportdb::list_airports(s.program_folder);
        ASSERT_EQ(heads.size(), 1u);
        const auto record = airportdb::load_airport(s.program_folder, heads[0].position);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->runways.elements.at(0).mag_heading, c.heading);
        const ScanMessage message = d.finishing_message();
        EXPECT_EQ(message.warning, c.warning);
        // Named as the folder has it, not lower-cased (Windows keeps the name as composed).
#ifdef _WIN32
        const std::string shown = platform::shown_path(world.fs_path() + "\\scenery\\magdec.bgl");
#else
        const std::string shown = world.fs_path() + "/Scenery/magdec.bgl";
#endif
        EXPECT_EQ(message.text.find(shown) != std::string::npos, c.warning) << message.text;
        EXPECT_EQ(message.text.find("every runway heading is stored as a true heading") !=
                      std::string::npos,
                  c.warning);
    }
}

// An area whose folder cannot be listed loses its airports: a failure, named once in the warning
// however many areas name it, while the other areas are scanned.
TEST_F(ScanDriverTest, AFolderThatCannotBeListedIsAFailureNamedInTheWarning) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
    // A file where the area's folder should be.
    world.write_file("Scenery/Notes/scenery", {1, 2, 3});
    world.write_library({{"Notes", "Scenery\\Notes"},
                         {"World", "Scenery\\World"},
                         {"Notes again", "Scenery\\Notes"}});
    run_scan();
    EXPECT_EQ(database_icaos(), std::vector<std::string>{"KONE"});
    EXPECT_EQ(driver.tally().failed_files, 1);
    EXPECT_EQ(driver.tally().repeated_areas, 1);
    const ScanMessage message = driver.finishing_message();
    EXPECT_TRUE(message.warning);
    const std::string folder = platform::shown_path(local("Scenery/Notes/scenery"));
    const auto named = message.text.find("could not be searched or listed");
    ASSERT_NE(named, std::string::npos);
    EXPECT_NE(message.text.find(folder, named), std::string::npos);
    EXPECT_EQ(message.text.find(folder, message.text.find(folder, named) + 1), std::string::npos);
}

// The warning names a few of many failed folders and counts the rest.
TEST_F(ScanDriverTest, TheWarningNamesFiveFoldersAndCountsTheRest) {
    std::vector<SimWorld::Area> areas;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "Notes" + std::to_string(i);
        world.write_file("Scenery/" + name + "/scenery", {1});
        areas.push_back({name, "Scenery\\" + name});
    }
    world.write_library(areas);
    run_scan();
    const std::string text = driver.finishing_message().text;
    EXPECT_NE(text.find(platform::shown_path(local("Scenery/Notes4/scenery"))), std::string::npos);
    EXPECT_EQ(text.find(platform::shown_path(local("Scenery/Notes5/scenery"))), std::string::npos);
    EXPECT_NE(text.find(" and 3 more."), std::string::npos);
}

TEST_F(ScanDriverTest, AVersionOtherThanFs2002ScansNothing) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
    world.write_library({{"World", "Scenery\\World"}});
    ScanDriver other(state, {world.fs_path(), settings::SimulatorVersion::Other}, view);
    ASSERT_EQ(other.prepare(), Preparation::ScanArmed);
    EXPECT_EQ(other.scan_step(), ScanTick::Finished);
    EXPECT_EQ(other.file_total(), 0);
    EXPECT_EQ(view.statuses.front(), "Magdec.bgl File");
    EXPECT_EQ(std::ranges::count(view.statuses, "Scenery.cfg File"), 0);
    EXPECT_NE(other.finishing_message().text.find("found no airport"), std::string::npos);
}

TEST_F(ScanDriverTest, TheGridIsLoadedOnEveryPreparation) {
    std::vector<std::int16_t> values(65160, 0);
    values[90] = 1820; // latitude 0, longitude 0
    world.write_file("Scenery/magdec.bgl", bgl_writer::build_magdec(values));
    state.first_run = false;
    EXPECT_EQ(driver.prepare(), Preparation::ListDatabase);
    EXPECT_EQ(state.magvar_grid.values[90], 1820);
    EXPECT_EQ(view.statuses, std::vector<std::string>{"Magdec.bgl File"});
    EXPECT_FALSE(driver.scanning());
    EXPECT_EQ(driver.scan_step(), ScanTick::Finished);
}

#ifndef _WIN32
// Ends the process at its n-th status or progress, as a kill would. The finish's status comes
// before the database is put in place; a kill between that and the storing of the counts is the
// next test's.
class DyingView : public ScanView {
public:
    explicit DyingView(int die_at)
        : m_die_at(die_at) {}
    void show_status(std::string_view) override { tick(); }
    void show_progress(const ScanProgress&) override { tick(); }
    int calls = 0;

private:
    void tick() {
        if (++calls == m_die_at) {
            std::_Exit(9);
        }
    }
    int m_die_at;
};

// A folder on the way to an area that may not be searched is no missing folder: the scan names
// it. Root may search anything, so the scan then runs in a child as another user.
TEST(ScanPermissions, AnAreaBehindAFolderThatCannotBeSearchedIsNamed) {
    SimWorld world;
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
    world.write_bgl("Locked/Inner/scenery/two.bgl", {{"KTWO", "Two"}});
    world.write_library({{"Locked", "Locked\\Inner"}, {"World", "Scenery\\World"}});
    namespace fs = std::filesystem;
    fs::permissions(world.root().path(), fs::perms::all);
    fs::permissions(world.root().path() / "program", fs::perms::all);
    fs::permissions(world.root().path() / "FS2002/Locked",
                    ::geteuid() == 0 ? fs::perms::owner_all : fs::perms::none);
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) {
            std::_Exit(3);
        }
        AppState s = world.first_run_state();
        DyingView quiet(0);
        ScanDriver d(s, ScanSource::of(s.settings), quiet);
        d.prepare();
        while (d.scan_step() == ScanTick::Scanning) {
        }
        const std::string said =
            std::to_string(d.tally().failed_files) + " " + d.finishing_message().text;
        static_cast<void>(::write(answer[1], said.data(), said.size()));
        std::_Exit(0);
    }
    ::close(answer[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(answer[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::permissions(world.root().path() / "FS2002/Locked", fs::perms::owner_all);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "no other user to run the scan as";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(said.substr(0, 2), "1 ");
    const auto named = said.find("could not be searched or listed");
    ASSERT_NE(named, std::string::npos) << said;
    EXPECT_NE(said.find(platform::shown_path(world.fs_path() + "\\Locked\\Inner\\scenery"), named),
              std::string::npos)
        << said;
    EXPECT_EQ(airportdb::list_airports(world.program_folder()).size(), 1u);
}

// A scan killed at each step, the finish's included: once the next start has run, the database
// is the old one or the new one whole, and the settings' count is that database's.
TEST(ScanKill, AtEveryStepTheNextStartFindsTheCountOfTheDatabaseInPlace) {
    SimWorld world;
    for (int i = 1; i <= 3; ++i) {
        world.write_bgl("Scenery/World/scenery/f" + std::to_string(i) + ".bgl",
                        {{"KNW" + std::to_string(i), "New"}, {"KNX" + std::to_string(i), "X"}});
    }
    world.write_library({{"World", "Scenery\\World"}});
    AppState counting = world.first_run_state();
    DyingView all(0);
    ScanDriver whole(counting, ScanSource::of(counting.settings), all);
    ASSERT_EQ(whole.prepare(), Preparation::ScanArmed);
    while (whole.scan_step() == ScanTick::Scanning) {
    }
    const auto new_database = world.root().read("program/world_airports.dat");

    airportdb::AirportRecord old_airport;
    old_airport.name = "Old";
    old_airport.icao = "KOLD";
    for (int die_at = 1; die_at <= all.calls + 1; ++die_at) {
        SCOPED_TRACE(die_at);
        std::filesystem::remove(world.root().path() / "program/world_airports.dat");
        ASSERT_TRUE(airportdb::append_airport(world.program_folder(), old_airport));
        const auto old_database = world.root().read("program/world_airports.dat");
        AppState s = world.first_run_state();
        s.settings =
            settings::default_settings(world.fs_path(), settings::SimulatorVersion::Fs2002);
        s.settings.airport_count = 1;
        ASSERT_TRUE(settings::create_settings(s.program_folder, s.settings));

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DyingView dying(die_at);
            ScanDriver d(s, ScanSource::of(s.settings), dying);
            d.prepare();
            while (d.scan_step() == ScanTick::Scanning) {
            }
            std::_Exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));

        // The next start.
        ASSERT_EQ(decide_startup(s.program_folder).path, StartupPath::Normal);
        auto record = settings::load_settings(s.program_folder + "/vlq_config.cfg");
        ASSERT_TRUE(record);
        settle_airport_count(s.program_folder, *record);
        const auto database = world.root().read("program/world_airports.dat");
        const bool replaced = database == new_database;
        EXPECT_TRUE(replaced || database == old_database);
        EXPECT_EQ(record->airport_count, replaced ? 6 : 1);
        EXPECT_EQ(settings::load_settings(s.program_folder + "/vlq_config.cfg"), record);
        EXPECT_FALSE(world.root().exists("program/world_airports.tmp"));
    }
}

// A scan killed after its database took the old one's place and before its counts were stored
// leaves the new database beside the old count: the next start counts the database in place.
TEST(ScanKill, BetweenThePlacingAndTheCountsTheNextStartCountsTheDatabase) {
    SimWorld world;
    for (int i = 1; i <= 3; ++i) {
        world.write_bgl("Scenery/World/scenery/f" + std::to_string(i) + ".bgl",
                        {{"KNW" + std::to_string(i), "New"}, {"KNX" + std::to_string(i), "X"}});
    }
    world.write_library({{"World", "Scenery\\World"}});
    AppState s = world.first_run_state();
    s.settings = settings::default_settings(world.fs_path(), settings::SimulatorVersion::Fs2002);
    s.settings.airport_count = 1;
    ASSERT_TRUE(settings::create_settings(s.program_folder, s.settings));
    const auto old_settings = world.root().read("program/vlq_config.cfg");
    RecordingView view;
    ScanDriver d(s, ScanSource::of(s.settings), view);
    ASSERT_EQ(d.prepare(), Preparation::ScanArmed);
    while (d.scan_step() == ScanTick::Scanning) {
    }
    // The settings file as the kill left it.
    world.root().write("program/vlq_config.cfg", old_settings);

    ASSERT_EQ(decide_startup(s.program_folder).path, StartupPath::Normal);
    auto record = settings::load_settings(s.program_folder + "/vlq_config.cfg");
    ASSERT_TRUE(record);
    ASSERT_EQ(record->airport_count, 1);
    EXPECT_TRUE(settle_airport_count(s.program_folder, *record));
    EXPECT_EQ(record->airport_count, 6);
    EXPECT_EQ(settings::load_settings(s.program_folder + "/vlq_config.cfg"), record);
}
#endif

} // namespace
} // namespace velquist::session
