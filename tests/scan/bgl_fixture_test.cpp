// SPDX-License-Identifier: GPL-3.0-or-later
// Byte fixtures written out by hand from the file layout, so that a mistake shared by the builder
// and the readers cannot pass unseen: the readers must decode them, the builder must reproduce
// them.
#include "bgl_writer/bgl_builder.h"
#include "scan/bgl_walk.h"
#include "scan/magdec_file.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace velquist::scan {
namespace {

using geo::magnetic_variation;
using geo::MagVarGrid;

using bgl_writer::BglBuilder;
using ::testing::ElementsAre;

using Bytes = std::vector<std::uint8_t>;

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes zeros(std::size_t count) {
    return Bytes(count, 0);
}

// 160 bytes: signature 0x87654321 at 118, header value 1 at 144, facility section at 160 (0xA0).
const Bytes header = join(
    {zeros(118), {0x21, 0x43, 0x65, 0x87}, zeros(22), {0x01, 0, 0, 0}, zeros(8), {0xA0, 0, 0, 0}});

const Bytes group_header = {0x01, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0};

// One name list with one airport, "KSEA", whose group (at 212) carries three record bytes.
const Bytes one_airport = join({
    header,
    {0x01, 0x00, 0x03, 0x00, 0x24, 0, 0, 0}, // @160 name list 0x30001, 36 bytes follow
    zeros(12),                               // @168 not used
    {0x01, 0, 0, 0},                         // @180 entry count 1
    {0x02, 0x00, 0x03, 0x00, 0x0C, 0, 0, 0}, // @184 airport name entry 0x30002, 12 bytes follow
    {0x01, 0x00, 0x05, 0x00, 0xD4, 0, 0, 0}, // @192 kind 0x50001, group at 212
    {'K', 'S', 'E', 'A'},                    // @200 name
    zeros(8),                                // @204 a zero block ends the chain
    group_header,                            // @212
    {0xAA, 0xBB, 0xCC},                      // @228 records
});

// Two name lists. The first holds a non-airport entry and an airport whose name carries a zero
// byte; its count of 2 makes the walk look at a third entry, which is the next block's head.
const Bytes two_blocks = join({
    header,
    {0x01, 0x00, 0x03, 0x00, 0x38, 0, 0, 0},    // @160 name list, 56 bytes follow
    zeros(12),                                  // @168
    {0x02, 0, 0, 0},                            // @180 entry count 2
    {0x02, 0x00, 0x03, 0x00, 0x0B, 0, 0, 0},    // @184 name entry, 11 bytes follow
    {0x02, 0x00, 0x05, 0x00, 0x14, 0x01, 0, 0}, // @192 kind 0x50002 (no airport), group at 276
    {'N', 'D', 'B'},                            // @200
    {0x02, 0x00, 0x03, 0x00, 0x0D, 0, 0, 0},    // @203 name entry, 13 bytes follow
    {0x01, 0x00, 0x05, 0x00, 0x24, 0x01, 0, 0}, // @211 airport, group at 292
    {'K', 'O', 0x00, 'R', 'D'},                 // @219
    {0x01, 0x00, 0x03, 0x00, 0x24, 0, 0, 0},    // @224 name list, 36 bytes follow
    zeros(12),                                  // @232
    {0, 0, 0, 0},                               // @244 entry count 0: one entry
    {0x02, 0x00, 0x03, 0x00, 0x0C, 0, 0, 0},    // @248
    {0x01, 0x00, 0x05, 0x00, 0x36, 0x01, 0, 0}, // @256 airport, group at 310
    {'K', 'M', 'D', 'W'},                       // @264
    zeros(8),                                   // @268 end of the chain
    group_header,                               // @276
    group_header,
    {0x01, 0x02}, // @292
    group_header, // @310
});

using Call = std::pair<std::int32_t, std::string>;

std::vector<Call> walk_calls(const Bytes& bytes) {
    std::vector<Call> calls;
    const bool ok = walk_bgl_image(BglImage::from_file_bytes(bytes),
                                   [&](const BglImage&, std::int32_t pos, const std::string& name) {
                                       calls.emplace_back(pos, name);
                                       return true;
                                   });
    EXPECT_TRUE(ok);
    return calls;
}

TEST(BglFixtures, TheWalkReadsTheHandWrittenFiles) {
    EXPECT_THAT(walk_calls(one_airport), ElementsAre(Call{212, "KSEA"}));
    EXPECT_THAT(walk_calls(two_blocks), ElementsAre(Call{292, "KORD"}, Call{310, "KMDW"}));
}

TEST(BglFixtures, TheBuilderWritesTheSameBytes) {
    EXPECT_EQ(BglBuilder().add_airport("KSEA", {0xAA, 0xBB, 0xCC}).build(), one_airport);

    BglBuilder builder;
    const std::size_t ndb = builder.add_group({});
    const std::size_t ord = builder.add_group({.records = {0x01, 0x02}});
    const std::size_t mdw = builder.add_group({});
    builder.block(0).entries = {{.kind = 0x50002, .name = "NDB", .group = ndb},
                                {.name = std::string("KO\0RD", 5), .group = ord}};
    builder.block(1).entries = {{.name = "KMDW", .group = mdw}};
    builder.block(1).count = 0;
    EXPECT_EQ(builder.build(), two_blocks);
    EXPECT_EQ(builder.group_position(ord), 292);
}

// A magdec.bgl whose table starts so late that only five values lie in the file, the last of them
// with its low byte only.
const Bytes short_magdec = join({
    zeros(110),
    {0x72, 0, 0, 0},          // @110 table position 114
    zeros(8),                 // @114 not used
    {0xFF, 0xFF, 0x00, 0x80}, // @122 values 0 and 1: -1, -32768
    {0xFF, 0x7F, 0xB7, 0x00}, // @126 values 2 and 3: 32767, 183
    {0x05},                   // @130 value 4: its high byte lies beyond the file
});

TEST(BglFixtures, TheGridLoadsTheHandWrittenTable) {
    testing::TempFolder dir;
    dir.write("magdec.bgl", short_magdec);
    MagVarGrid grid;
    grid.values.fill(99);
    ASSERT_TRUE(load_magvar_grid(grid, dir.str() + "\\MAGDEC.BGL"));
    EXPECT_THAT(std::vector<std::int16_t>(grid.values.begin(), grid.values.begin() + 6),
                ElementsAre(-1, -32768, 32767, 183, 5, 0));
    EXPECT_EQ(std::count(grid.values.begin(), grid.values.end(), 0), 65160 - 5);

    Bytes built = bgl_writer::build_magdec({-1, -32768, 32767, 183, 5}, 114);
    EXPECT_EQ(built.back(), 0);
    built.pop_back();
    EXPECT_EQ(built, short_magdec);
}

} // namespace
} // namespace velquist::scan
