// SPDX-License-Identifier: GPL-3.0-or-later
// A real velquist-db scan into a program folder on a tiny tmpfs that fills up during the scan, or
// is full before it: world_airports.dat and the settings stay byte for byte as they were and no
// temporary file is left. The tmpfs lives in a mount namespace of the test's own, so it vanishes
// with the scan; where the system allows no such namespace the test is skipped.
#include "e2e/run_tool.h"
#include "settings/settings_record.h"
#include "support/sim_world.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace velquist {
namespace {

namespace fs = std::filesystem;
using testing::run_tool;
using testing::SimWorld;
using testing::TempFolder;

std::vector<SimWorld::Airport> airports(int count, const std::string& prefix) {
    std::vector<SimWorld::Airport> result;
    for (int i = 0; i < count; ++i) {
        result.push_back({prefix + std::to_string(i), "Airport number " + std::to_string(i)});
    }
    return result;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scan runs in the namespace; what it left on the tmpfs is copied out to `out` to be judged.
const char* const scan_on_tmpfs = R"(set -e
mount -t tmpfs -o size=64k velquist-full-disk "$1"
cp "$2/world_airports.dat" "$2/vlq_config.cfg" "$1/"
if [ "$5" = full ]; then dd if=/dev/zero of="$1/filler" bs=1k 2>/dev/null || true; fi
set +e
"$3" scan "$4" --program-folder "$1" >"$6/out" 2>"$6/err"
echo $? >"$6/status"
ls -A "$1" >"$6/listing"
cp "$1/world_airports.dat" "$1/vlq_config.cfg" "$6/"
)";

TEST(FullDisk, AScanThatFillsTheDiskKeepsTheOldDatabaseAndSettings) {
    // The old database: ten airports, built where there is room.
    SimWorld small;
    small.write_bgl("Scenery/World/scenery/ten.bgl", airports(10, "KOLD"));
    small.write_library({{"World", "Scenery\\World"}});
    ASSERT_TRUE(settings::create_settings(
        small.program_folder(),
        settings::default_settings(small.fs_path(), settings::SimulatorVersion::Fs2002)));
    const auto first = run_tool(
        VELQUIST_DB, {"scan", small.fs_path(), "--program-folder", small.program_folder()});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string old_database = slurp(small.root().path() / "program/world_airports.dat");
    const std::string old_settings = slurp(small.root().path() / "program/vlq_config.cfg");

    // A world far larger than the tmpfs.
    SimWorld large;
    for (int f = 0; f < 10; ++f) {
        large.write_bgl("Scenery/World/scenery/f" + std::to_string(f) + ".bgl",
                        airports(300, "K" + std::to_string(f) + "X"));
    }
    large.write_library({{"World", "Scenery\\World"}});

    for (const char* when : {"during", "full"}) {
        SCOPED_TRACE(when);
        TempFolder mount_point;
        TempFolder out;
        const auto run =
            run_tool("unshare", {"--mount", "--map-root-user", "sh", "-c", scan_on_tmpfs, "sh",
                                 mount_point.str(), small.program_folder(), VELQUIST_DB,
                                 large.fs_path(), when, out.str()});
        if (!fs::exists(out.path() / "status")) {
            GTEST_SKIP() << "no tmpfs can be mounted here (" << run.err << ")";
        }
        EXPECT_EQ(slurp(out.path() / "status"), "1\n") << slurp(out.path() / "out");
        const std::string err = slurp(out.path() / "err");
        EXPECT_NE(err.find("disk is not full"), std::string::npos) << err;
        EXPECT_NE(err.find("world_airports.dat was kept as it was."), std::string::npos) << err;
        EXPECT_EQ(slurp(out.path() / "world_airports.dat"), old_database);
        EXPECT_EQ(slurp(out.path() / "vlq_config.cfg"), old_settings);
        const std::string listing = slurp(out.path() / "listing");
        EXPECT_EQ(listing.find("world_airports.tmp"), std::string::npos) << listing;
        EXPECT_EQ(listing.find(".tmp"), std::string::npos) << listing;
    }
}

} // namespace
} // namespace velquist
