// SPDX-License-Identifier: GPL-3.0-or-later
// An interrupted velquist-db scan leaves no partial database behind. The interrupt arrives, as
// from the keyboard, while the scan prints a status.
#include "support/sim_world.h"
#include "velquist-db/scan_command.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string_view>

namespace velquist::tools {
namespace {

// An output stream that raises SIGINT when the given text is written to it.
struct Tripwire {
    std::string_view text;
    bool tripped = false;
};

ssize_t write_and_trip(void* cookie, const char* data, std::size_t size) {
    auto* wire = static_cast<Tripwire*>(cookie);
    if (!wire->tripped && std::string_view(data, size).find(wire->text) != std::string_view::npos) {
        wire->tripped = true;
        std::raise(SIGINT);
    }
    return static_cast<ssize_t>(size);
}

// Whether the interrupt comes while the library is read or while the areas are scanned, the scan
// ends the same way: a message, status 130, its own file deleted and the old database kept.
TEST(ScanInterrupt, DeletesThePartlyWrittenDatabaseAndKeepsTheOldOne) {
    for (const std::string_view trip : {"Scenery.cfg File", "Second"}) {
        SCOPED_TRACE(trip);
        testing::SimWorld world;
        world.write_bgl("Scenery/First/scenery/one.bgl", {{"KONE", "One"}});
        world.write_bgl("Scenery/Second/scenery/two.bgl", {{"KTWO", "Two"}});
        world.write_library({{"First", "Scenery\\First"}, {"Second", "Scenery\\Second"}});
        world.root().write("program/world_airports.dat", std::string_view("old"));

        // The status of the second area comes after the first area's airport was written.
        Tripwire wire{trip};
        std::FILE* out = fopencookie(&wire, "w", {nullptr, write_and_trip, nullptr, nullptr});
        ASSERT_NE(out, nullptr);
        std::setvbuf(out, nullptr, _IONBF, 0);
        std::FILE* err = std::tmpfile();
        const int status =
            run_scan_command({world.fs_path(), world.program_folder()}, out, err, false);
        std::fclose(out);
        std::rewind(err);
        char said[256] = {};
        EXPECT_NE(std::fgets(said, sizeof said, err), nullptr);
        std::fclose(err);
        EXPECT_TRUE(wire.tripped);
        EXPECT_EQ(status, exit_scan_interrupted);
        EXPECT_NE(std::string_view(said).find("interrupted"), std::string_view::npos) << said;
        EXPECT_FALSE(world.root().exists("program/world_airports.tmp"));
        EXPECT_EQ(world.root().read("program/world_airports.dat"),
                  (std::vector<std::uint8_t>{'o', 'l', 'd'}));
        // The default disposition is back once the scan is over.
        EXPECT_EQ(std::signal(SIGINT, SIG_DFL), SIG_DFL);
    }
}

} // namespace
} // namespace velquist::tools
