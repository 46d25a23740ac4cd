// SPDX-License-Identifier: GPL-3.0-or-later
// A real velquist-db scan ended by SIGKILL or SIGINT in the middle leaves world_airports.dat as it
// was before the scan, or none at all after a first run's purge, never part of the world; the next
// first run then builds it whole. The scan is held mid-way by output that the test does not read.
#include "e2e/held_process.h"
#include "e2e/run_tool.h"
#include "session/startup_decision.h"
#include "settings/settings_record.h"
#include "support/sim_world.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace velquist {
namespace {

namespace fs = std::filesystem;
using testing::HeldProcess;
using testing::run_tool;
using testing::SimWorld;
using testing::TempFolder;

// Far more status lines than the held pipe takes: each area has a folder of its own (a folder is
// scanned once per scan), so each is scanned and prints its title. Each area adds some 16 KB to
// the database, so that the scan writes its buffer out several times while the pipe holds it.
class CrashWorld {
public:
    CrashWorld() {
        std::vector<SimWorld::Area> areas;
        for (int i = 0; i < 400; ++i) {
            const std::string folder = "A" + std::to_string(i);
            world.write_bgl("Scenery/" + folder + "/scenery/a.bgl",
                            {{"K" + std::to_string(1000 + i), "Alpha " + std::string(16000, 'a')}});
            std::string title = "Area " + std::to_string(i) + " ";
            title.resize(60, '.');
            areas.push_back({title, "Scenery\\" + folder});
        }
        world.write_library(areas);
        TempFolder program;
        const auto run = scan(program.str());
        EXPECT_EQ(run.status, 0) << run.err;
        whole = program.read("world_airports.dat");
    }

    testing::ToolRun scan(const std::string& program_folder) const {
        return run_tool(VELQUIST_DB, {"scan", world.fs_path(), "--program-folder", program_folder});
    }

    SimWorld world;
    std::vector<std::uint8_t> whole;
};

const CrashWorld& crash_world() {
    static const CrashWorld instance;
    return instance;
}

// Few jobs, whatever the machine's cores: the files in flight are listed, and their areas'
// titles printed, before any of them is stored, and the held pipe must stop the scan after it
// has written some of the database.
HeldProcess start_scan(const TempFolder& program) {
    return HeldProcess(VELQUIST_DB, {"scan", crash_world().world.fs_path(), "--program-folder",
                                     program.str(), "--jobs", "2"});
}

// Waits until the scan's own file has at least `bytes`; false when it never does.
bool partial_file_reaches(const TempFolder& program, std::uintmax_t bytes) {
    const fs::path partial = program.path() / "world_airports.tmp";
    for (int i = 0; i < 10000; ++i) {
        std::error_code ec;
        if (fs::file_size(partial, ec) >= bytes && !ec) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

enum class KillPoint { AtStart, WhileWriting, Later };

// Holds the scan at the point and leaves it there.
void hold_at(KillPoint point, HeldProcess& process, const TempFolder& program) {
    if (point == KillPoint::AtStart) {
        return;
    }
    ASSERT_TRUE(partial_file_reaches(program, 1));
    if (point == KillPoint::Later) {
        const auto size = fs::file_size(program.path() / "world_airports.tmp");
        // Room for about a hundred more areas, far from the end of the scan.
        for (std::size_t read = 0; read < 6000;) {
            read += process.drain(6000 - read);
        }
        ASSERT_TRUE(partial_file_reaches(program, size + 1));
    }
    ASSERT_TRUE(process.running());
}

TEST(ScanCrash, AKilledScanLeavesNoPartOfTheWorldAndTheNextFirstRunBuildsItWhole) {
    const std::vector<std::uint8_t> old_database = {'o', 'l', 'd'};
    const struct {
        const char* name;
        KillPoint point;
    } points[] = {{"at its start", KillPoint::AtStart},
                  {"while it writes", KillPoint::WhileWriting},
                  {"later in the scan", KillPoint::Later}};
    for (const auto& p : points) {
        for (const bool had_database : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (had_database ? ", over a database" : ""));
            TempFolder program;
            if (had_database) {
                program.write("world_airports.dat", std::string_view("old"));
            }
            ASSERT_TRUE(settings::create_settings(
                program.str(), settings::default_settings(crash_world().world.fs_path(),
                                                          settings::SimulatorVersion::Fs2002)));
            {
                HeldProcess process = start_scan(program);
                hold_at(p.point, process, program);
                process.send(SIGKILL);
                EXPECT_EQ(process.wait(), 128 + SIGKILL);
            }
            if (had_database) {
                EXPECT_EQ(program.read("world_airports.dat"), old_database);
            } else {
                EXPECT_FALSE(program.exists("world_airports.dat"));
                EXPECT_EQ(session::decide_startup(program.str()).path,
                          session::StartupPath::FirstRun);
            }
            const auto next = crash_world().scan(program.str());
            EXPECT_EQ(next.status, 0) << next.err;
            EXPECT_EQ(program.read("world_airports.dat"), crash_world().whole);
            EXPECT_FALSE(program.exists("world_airports.tmp"));
        }
    }
}

TEST(ScanCrash, AnInterruptedScanKeepsTheOldDatabase) {
    TempFolder program;
    program.write("world_airports.dat", std::string_view("old"));
    HeldProcess process = start_scan(program);
    hold_at(KillPoint::WhileWriting, process, program);
    process.send(SIGINT);
    process.drain_to_end();
    EXPECT_EQ(process.wait(), 130);
    EXPECT_EQ(program.read("world_airports.dat"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(program.exists("world_airports.tmp"));
}

} // namespace
} // namespace velquist
