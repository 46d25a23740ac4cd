// SPDX-License-Identifier: GPL-3.0-or-later
// A small crafted BGL cannot make the database grow out of proportion to the file: counts are
// believed only as far as the record's bytes hold entries, and a file whose name list hands one
// record group to many entries is held to its share.
#include "bgl_writer/bgl_builder.h"
#include "bgl_writer/facility_records.h"
#include "session/scan_driver.h"
#include "support/sim_world.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velquist::session {
namespace {

using namespace bgl_writer;
using testing::SimWorld;

class SilentView : public ScanView {
public:
    void show_status(std::string_view) override {}
    void show_progress(const ScanProgress&) override {}
};

std::vector<std::uint8_t> header_and_icao() {
    return concat({airport_header_record(latitude_raw(10), angle_raw(20), 0), icao_record("KXXX")});
}

// Every block claims 32767 entries and holds none.
std::vector<std::uint8_t> claims_without_entries() {
    BglBuilder builder;
    builder.add_airport(
        "Crafted", concat({header_and_icao(),
                           taxiway_group_record({block_header(32767, 12), block_header(32767, 20),
                                                 block_header(32767, 32)})}));
    return builder.build();
}

// One group with an honest network of 2000 points, named by 2000 entries.
std::vector<std::uint8_t> one_group_for_many_entries() {
    BglBuilder builder;
    const std::size_t group = builder.add_group(
        {1, 0, 1, 0,
         concat({header_and_icao(),
                 taxiway_group_record({point_block(std::vector<TaxiPointEntry>(2000))})})});
    BglBlock& names = builder.block(0);
    for (int i = 0; i < 2000; ++i) {
        names.entries.push_back({.name = "A", .group = group});
    }
    return builder.build();
}

TEST(CraftedBgl, TheDatabaseStaysWithinASmallMultipleOfTheFile) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        int failed_files;
    } cases[] = {
        {"counts that the records do not hold", claims_without_entries(), 0},
        {"one record group for many entries", one_group_for_many_entries(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimWorld world;
        world.write_file("Scenery/World/scenery/crafted.bgl", c.file);
        world.write_library({{"World", "Scenery\\World"}});
        AppState state = world.first_run_state();
        SilentView view;
        ScanDriver driver(state, ScanSource::of(state.settings), view);
        ASSERT_EQ(driver.prepare(), Preparation::ScanArmed);
        while (driver.scan_step() == ScanTick::Scanning) {
        }
        const auto database = world.root().path() / "program/world_airports.dat";
        ASSERT_TRUE(std::filesystem::exists(database));
        EXPECT_GE(driver.airport_count(), 1);
        EXPECT_LE(std::filesystem::file_size(database), 16 * c.file.size());
        EXPECT_EQ(driver.tally().failed_files, c.failed_files);
    }
}

} // namespace
} // namespace velquist::session
