// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever stands under the name of a file the program reads (a FIFO, a folder, a device, a link
// that cannot be followed, a file whose read fails, a huge sparse file), the program goes on at
// once with the rule it has for that file when it cannot be read: nothing waits, nothing reads a
// huge file whole.
#include "airportdb/airport_database.h"
#include "bgl_writer/bgl_builder.h"
#include "platform/paths.h"
#include "scan/bgl_walk.h"
#include "scan/scenery_library.h"
#include "session/scan_driver.h"
#include "session/startup_decision.h"
#include "settings/settings_record.h"
#include "support/sim_world.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velquist::session {
namespace {

namespace fs = std::filesystem;
using testing::SimWorld;

// The first four do not resolve to a regular file: three are something else and the link to itself
// resolves to nothing. The last two do, so they pass a check of the file type and are found out
// only by reading or by length. The tests' expectations split along this line.
enum class Kind { Fifo, Folder, Device, LinkToItself, FailingRead, Oversized };

struct KindCase {
    Kind kind;
    const char* name;
};

// Every test walks this table and builds a fresh SimWorld per entry, so nothing placed for one
// kind is left over for the next. The name goes into the trace, which tells a failure's kind.
constexpr KindCase kinds[] = {
    {Kind::Fifo, "a FIFO"},
    {Kind::Folder, "a folder"},
    {Kind::Device, "a link to /dev/zero"},
    {Kind::LinkToItself, "a link to itself, which cannot be opened"},
    {Kind::FailingRead, "a regular file whose read fails (/proc/self/mem)"},
    {Kind::Oversized, "a sparse file larger than the file can be"},
};

// 2^33 bytes. The operand is made 64 bits wide before the shift, since the result does not fit a
// 32-bit int.
constexpr std::uint64_t eight_gib = std::uint64_t{8} << 30;

// Puts `kind` at `path`; an oversized file starts with `start` and runs on sparse to `length`.
void place(const fs::path& path, Kind kind, const std::vector<std::uint8_t>& start,
           std::uint64_t length) {
    fs::create_directories(path.parent_path());
    // mkfifo and create_symlink fail on a name already taken, and several tests place over a file
    // the world has written. A path that does not exist is no error here.
    fs::remove_all(path);
    switch (kind) {
    case Kind::Fifo:
        // No writer ever opens it, so a plain blocking open for reading would hang the test.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Kind::Folder:
        fs::create_directory(path);
        break;
    case Kind::Device:
        // Reads from it succeed without end, so a loop that reads up to the end of the file would
        // never finish.
        fs::create_symlink("/dev/zero", path);
        break;
    case Kind::LinkToItself:
        // A relative target is resolved from the link's own folder, so the bare file name leads
        // back to the link.
        fs::create_symlink(path.filename(), path);
        break;
    case Kind::FailingRead:
        // It passes for a regular file and can be opened, but a read at offset 0 fails because no
        // memory is mapped at address 0.
        fs::create_symlink("/proc/self/mem", path);
        break;
    case Kind::Oversized: {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(start.data(), 1, start.size(), file);
        std::fclose(file);
        // Done after fclose, so that the buffered start is already in the file. The added length
        // reads as zeros.
        fs::resize_file(path, length);
        break;
    }
    }
}

class SilentView : public ScanView {
public:
    void show_status(std::string_view) override {}
    void show_progress(const ScanProgress&) override {}
};

// Holds copies, because the driver and the state it was scanned into end with scan().
struct ScanOutcome {
    ScanMessage message;
    ScanTally tally;
    std::vector<std::string> icaos;
    geo::MagVarGrid grid;
};

// Runs a first-run scan to its end. The airports are read back from the database on disk, so they
// show what was stored and not what the driver counted.
ScanOutcome scan(const SimWorld& world) {
    AppState state = world.first_run_state();
    SilentView view;
    ScanDriver driver(state, ScanSource::of(state.settings), view);
    // EXPECT, since the ASSERT macros return without a value and this function has one to return.
    EXPECT_EQ(driver.prepare(), Preparation::ScanArmed);
    // There is no limit on the steps: a scan that waits on a hostile file shows as a test that
    // hangs.
    while (driver.scan_step() == ScanTick::Scanning) {
    }
    ScanOutcome outcome{driver.finishing_message(), driver.tally(), {}, state.magvar_grid};
    for (const auto& head : airportdb::list_airports(state.program_folder)) {
        outcome.icaos.push_back(head.icao);
    }
    return outcome;
}

// False also when the text is there but the message is no warning.
bool says(const ScanMessage& message, std::string_view text) {
    return message.warning && message.text.find(text) != std::string::npos;
}

// As many values as the grid has. The remainder keeps each within 16 bits, and element 499 becomes
// 499, which cannot be mistaken for the 0 of a grid that was not loaded.
std::vector<std::int16_t> grid_values() {
    std::vector<std::int16_t> values(geo::MagVarGrid{}.values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = static_cast<std::int16_t>(k % 500);
    }
    return values;
}

TEST(HostileFiles, TheLibraryCountsAsUnreadable) {
    for (const KindCase& c : kinds) {
        SCOPED_TRACE(c.name);
        SimWorld world;
        world.write_bgl("Scenery/World/scenery/one.bgl", {{"KONE", "One"}});
        world.write_library({{"World", "Scenery\\World"}});
        // Read before place() removes it. The oversized case thus begins with a valid library and
        // is refused for its length alone, one byte over the limit.
        const std::vector<std::uint8_t> library = world.root().read("FS2002/scenery.cfg");
        place(world.root().path() / "FS2002/scenery.cfg", c.kind, library,
              scan::max_library_bytes + 1);
        const ScanOutcome outcome = scan(world);
        EXPECT_TRUE(says(outcome.message, "The scenery library could not be read"));
        EXPECT_EQ(outcome.tally.areas, 0);
        EXPECT_TRUE(outcome.icaos.empty());
    }
}

TEST(HostileFiles, MagdecCountsAsUnreadableAndOnlyItsTableIsRead) {
    for (const KindCase& c : kinds) {
        SCOPED_TRACE(c.name);
        SimWorld world;
        world.write_library({});
        const std::vector<std::int16_t> values = grid_values();
        place(world.root().path() / "FS2002/Scenery/magdec.bgl", c.kind,
              bgl_writer::build_magdec(values), eight_gib);
        const ScanOutcome outcome = scan(world);
        // The oversized file begins with a whole table, so it loads and the zeros behind it do not
        // matter.
        const bool loaded = c.kind == Kind::Oversized;
        EXPECT_EQ(outcome.tally.magvar_missing, !loaded);
        EXPECT_EQ(says(outcome.message, "stored as a true heading"), !loaded);
        EXPECT_EQ(outcome.grid.values[499], loaded ? 499 : 0);
    }
}

TEST(HostileFiles, ABglIsSkippedAndTheScanGoesOn) {
    for (const KindCase& c : kinds) {
        SCOPED_TRACE(c.name);
        SimWorld world;
        world.write_bgl("Scenery/World/scenery/good.bgl", {{"KGUD", "Good"}});
        world.write_library({{"World", "Scenery\\World"}});
        place(world.root().path() / "FS2002/Scenery/World/scenery/bad.bgl", c.kind,
              testing::airport_bgl({{"KBAD", "Bad"}}), scan::max_bgl_file_length + 1);
        const ScanOutcome outcome = scan(world);
        EXPECT_EQ(outcome.icaos, std::vector<std::string>{"KGUD"});
        // What is no regular file is not listed; a regular one that cannot be read is a failure
        // the warning names.
        const bool too_large = c.kind == Kind::Oversized;
        // Of the six kinds, only this one and the oversized file give one failed file, each with
        // its own warning text; the other four give 0.
        const bool unreadable = c.kind == Kind::FailingRead;
        EXPECT_EQ(outcome.tally.failed_files, too_large || unreadable ? 1 : 0);
        EXPECT_EQ(says(outcome.message, "too large to be read"), too_large);
        EXPECT_EQ(says(outcome.message, "Some files could not be read"), unreadable);
        EXPECT_EQ(outcome.message.text.find(platform::shown_path("scenery\\bad.bgl")) !=
                      std::string::npos,
                  too_large || unreadable);
    }
}

// Anything but a regular file counts as no settings file; a regular one that cannot be read is a
// damaged one, which keeps the database.
TEST(HostileFiles, TheSettingsFileCountsAsMissingAndOnlyItsRecordIsRead) {
    for (const KindCase& c : kinds) {
        SCOPED_TRACE(c.name);
        SimWorld world;
        world.root().write("program/world_airports.dat", "db");
        const auto record =
            settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
        const fs::path path = world.root().path() / "program/vlq_config.cfg";
        place(path, c.kind, settings::encode_settings(record), eight_gib);
        const bool loaded = c.kind == Kind::Oversized;
        EXPECT_EQ(settings::load_settings(path.string()),
                  loaded ? std::optional(record) : std::nullopt);
        // load_settings gives nullopt for a damaged file and a missing one alike, so the startup
        // decision has to tell them apart: FailingRead is damaged, the four irregular kinds are a
        // first run.
        EXPECT_EQ(decide_startup(world.program_folder()).path, loaded ? StartupPath::Normal
                                                               : c.kind == Kind::FailingRead
                                                                   ? StartupPath::DamagedSettings
                                                                   : StartupPath::FirstRun);
    }
}

TEST(HostileFiles, TheDatabaseListsNothingItCannotRead) {
    for (const KindCase& c : kinds) {
        SCOPED_TRACE(c.name);
        SimWorld world;
        airportdb::AirportRecord first;
        first.name = "First";
        first.icao = "KONE";
        // Lets the database code write the file, so the oversized case starts with one genuine
        // record.
        ASSERT_TRUE(airportdb::append_airport(world.program_folder(), first));
        const fs::path path = world.root().path() / "program/world_airports.dat";
        const std::vector<std::uint8_t> database = world.root().read("program/world_airports.dat");
        place(path, c.kind, database, eight_gib);
        const airportdb::AirportList list = airportdb::read_airport_list(world.program_folder());
        if (c.kind == Kind::Oversized) {
            // The record before the zeros is listed, and the walk stops at the zeros at once.
            ASSERT_EQ(list.heads.size(), 1u);
            EXPECT_EQ(list.heads[0].icao, "KONE");
            EXPECT_TRUE(list.damaged);
        } else {
            EXPECT_TRUE(list.heads.empty());
        }
        // Positions count from 1, so 1 is the record at the file's first byte. It is loaded
        // without the list, and still loads from the oversized file although that list is marked
        // damaged.
        EXPECT_EQ(airportdb::load_airport(world.program_folder(), 1).has_value(),
                  c.kind == Kind::Oversized);
    }
}

} // namespace
} // namespace velquist::session
