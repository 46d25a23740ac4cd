// SPDX-License-Identifier: GPL-3.0-or-later
#include "bgl_writer/bgl_builder.h"
#include "scan/magdec_file.h"
#include "support/temp_folder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace velquist::scan {
namespace {

using geo::magnetic_variation;
using geo::MagVarGrid;

using testing::TempFolder;

// Checks how a magnetic variation table is loaded from a BGL image and looked up by position. Most
// tests build an image, write it to a temporary folder and load it into a MagVarGrid; the rounding
// test sets the grid directly. They share this index, in which latitude runs fastest from -90 and
// each longitude column takes 181 entries: latitude 47 in column 238 is 137 + 43078 = 43215. With
// 360 columns that makes 65160 entries.
constexpr std::size_t grid_index(int lat, int column) {
    return static_cast<std::size_t>((lat + 90) + column * 181);
}

TEST(MagVarGrid, StoredUnitsBecomeWholeDegreesTruncatedTowardZero) {
    struct Case {
        std::uint16_t stored;
        std::int16_t degrees;
    };
    // A full turn is 65536 units, so 182 is 0.9998 degrees and gives 0, while 183 is 1.005 and
    // gives 1. 0xFF49 is -183 when signed and gives -1, where rounding down would give -2.
    const Case cases[] = {
        {0xFFFF, 0},  {0x8000, -180}, {0x7FFF, 179}, {182, 0},      {183, 1},
        {0xFF49, -1}, {0xFF4A, 0},    {16384, 90},   {0xC000, -90}, {0, 0},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<std::int16_t> values(65160, 0);
        values[grid_index(0, 0)] = static_cast<std::int16_t>(c.stored);
        dir.write("magdec.bgl", bgl_writer::build_magdec(values));
        MagVarGrid grid;
        ASSERT_TRUE(load_magvar_grid(grid, dir.str() + "\\magdec.bgl"));
        EXPECT_EQ(grid.values[grid_index(0, 0)], static_cast<std::int16_t>(c.stored));
        EXPECT_EQ(magnetic_variation(grid, 0, 0), c.degrees);
    }
}

TEST(MagVarGrid, PositionsRoundHalfToEvenOntoTheirGridPoint) {
    struct Case {
        double lat;
        double lon;
        int point_lat;
        int column;
    };
    // Half-way values go to the even neighbour: 1.5 becomes 2 and 88.5 becomes 88. Negative
    // longitudes wrap by 360, so -1.5 becomes -2 and then column 358, and -359.6 ends in column 0.
    const Case cases[] = {
        {0, 180, 0, 180},
        {0, -180, 0, 180},
        {0, -1.5, 0, 358},
        {0, -0.5, 0, 0},
        {0, 0.5, 0, 0},
        {0, 1.5, 0, 2},
        {0, 359.4, 0, 359},
        {0, -359.6, 0, 0},
        {90, 10, 90, 10},
        {-90, 10, -90, 10},
        {89.5, 0, 90, 0},
        {88.5, 0, 88, 0},
        {-0.5, 0, 0, 0},
        {-88.5, 0, -88, 0},
        {47.4, -122.3, 47, 238},
        // Beyond the callers' range: the nearest edge of the grid.
        {95, 0, 90, 0},
        {-1000, 0, -90, 0},
        {0, 400, 0, 359},
        {0, -400, 0, 0},
        {0, 1e300, 0, 359},
        {std::numeric_limits<double>::quiet_NaN(), 5, 0, 5},
        {5, std::numeric_limits<double>::infinity(), 5, 359},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lat << ", " << c.lon);
        MagVarGrid grid;
        grid.values[grid_index(c.point_lat, c.column)] = 183;
        EXPECT_EQ(magnetic_variation(grid, c.lat, c.lon), 1);
    }
}

TEST(MagVarGrid, TheTableIsReadInGridIndexOrder) {
    std::vector<std::int16_t> values(65160);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // k stays below 65160, so the entries all differ, from -32768 to 32391, and a swapped or
        // shifted one shows up.
        values[k] = static_cast<std::int16_t>(static_cast<int>(k % 65536) - 32768);
    }
    TempFolder dir;
    dir.write("Scenery/magdec.bgl", bgl_writer::build_magdec(values, 0x200));
    MagVarGrid grid;
    // The capitals differ from the written path, so the load has to find files without regard to
    // case.
    ASSERT_TRUE(load_magvar_grid(grid, dir.str() + "\\scenery\\MagDec.bgl"));
    EXPECT_TRUE(std::equal(values.begin(), values.end(), grid.values.begin()));
}

TEST(MagVarGrid, AFailedOrEmptyLoadKeepsTheGrid) {
    TempFolder dir;
    std::vector<std::uint8_t> no_table = bgl_writer::build_magdec({1, 2, 3});
    // The table's position starts here, lowest byte first, with byte 113 as its highest. Clearing
    // this byte leaves position 0, which means no table.
    no_table[110] = 0;
    std::vector<std::uint8_t> negative = no_table;
    negative[113] = 0x80;
    dir.write("no_table.bgl", no_table);
    dir.write("negative.bgl", negative);
    // The pointer's third byte is the image's zero byte and its fourth lies outside: it reads as 0.
    dir.write("short.bgl", std::vector<std::uint8_t>(111, 7));
    dir.make_folder("folder.bgl");
    for (const char* name :
         {"missing.bgl", "no_table.bgl", "negative.bgl", "short.bgl", "folder.bgl"}) {
        SCOPED_TRACE(name);
        MagVarGrid grid;
        grid.values.fill(-7);
        EXPECT_FALSE(load_magvar_grid(grid, dir.str() + "\\" + name));
        EXPECT_EQ(std::count(grid.values.begin(), grid.values.end(), -7), 65160);
    }
}

TEST(MagVarGrid, ATableBeyondTheFileLoadsAsZero) {
    TempFolder dir;
    std::vector<std::uint8_t> bytes = bgl_writer::build_magdec({5, 5});
    bytes[113] = 0x7F; // position 0x7F000080, far past the end
    dir.write("far.bgl", bytes);
    MagVarGrid grid;
    grid.values.fill(-7);
    const MagvarLoad load = load_magvar_grid(grid, dir.str() + "\\far.bgl");
    // Bytes past the end count as zeros, so the load succeeds and overwrites each -7; whole is
    // what tells the caller that the file ran out.
    EXPECT_TRUE(load.loaded);
    EXPECT_FALSE(load.whole);
    EXPECT_EQ(std::count(grid.values.begin(), grid.values.end(), 0), 65160);
}

// Whole only when the file holds the table's last byte.
TEST(MagVarGrid, ATableIsWholeOnlyUpToItsLastByte) {
    TempFolder dir;
    const std::vector<std::uint8_t> bytes =
        bgl_writer::build_magdec(std::vector<std::int16_t>(65160, 9));
    dir.write("whole.bgl", bytes);
    // The cut takes half of entry 65159, so 65158 is the last one the file still holds completely.
    dir.write("short.bgl", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1));
    MagVarGrid grid;
    EXPECT_TRUE(load_magvar_grid(grid, dir.str() + "\\whole.bgl").whole);
    const MagvarLoad cut = load_magvar_grid(grid, dir.str() + "\\short.bgl");
    EXPECT_TRUE(cut.loaded);
    EXPECT_FALSE(cut.whole);
    EXPECT_EQ(grid.values[65158], 9);
}

} // namespace
} // namespace velquist::scan
