// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/little_endian.h"
#include "bgl_writer/bgl_builder.h"
#include "scan/bgl_file.h"
#include "scan/bgl_walk.h"
#include "support/temp_folder.h"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velquist::scan {
namespace {

using bgl_writer::BglBlock;
using bgl_writer::BglBuilder;
using bgl_writer::BglEntry;
using bgl_writer::BglGroup;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TempFolder;

using Call = std::pair<std::int32_t, std::string>;

// Checks the two stages of taking in a BGL file: read_bgl_file classifies it and loads it into a
// BglImage, and walk_bgl_image follows its name lists and calls a handler for each airport.
// BglBuilder writes the files, and the tests override single fields to bend them, or patch raw
// bytes with put_i32. The walk() helper records the position and name of each call, so a test can
// compare both the order of airports and the overall result. A good part of the cases concern odd
// counts, lengths and positions, which must neither hand out wrong airports nor keep the walk
// running.
struct WalkResult {
    bool ok;
    std::vector<Call> calls;
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& call : calls) {
            out.push_back(call.second);
        }
        return out;
    }
};

// Walks the bytes with a handler that records each call and fails on the names in `failing`.
WalkResult walk(const std::vector<std::uint8_t>& bytes, const std::set<std::string>& failing = {}) {
    WalkResult result{true, {}};
    const BglImage image = BglImage::from_file_bytes(bytes);
    result.ok =
        walk_bgl_image(image, [&](const BglImage& seen, std::int32_t pos, const std::string& name) {
            // The handler must be given the caller's image itself and not a copy, hence the
            // comparison of addresses.
            EXPECT_EQ(&seen, &image);
            // The call is recorded before the result is decided, so an airport whose handler fails
            // still appears among the names.
            result.calls.emplace_back(pos, name);
            return !failing.contains(name);
        });
    return result;
}

// Overwrites four bytes in place, lowest byte first. The vector must already reach at least pos +
// 4, since nothing is appended.
void put_i32(std::vector<std::uint8_t>& bytes, std::size_t pos, std::int32_t value) {
    base::LittleEndianWriter out;
    out.i32(value);
    std::copy(out.data().begin(), out.data().end(), bytes.begin() + static_cast<long>(pos));
}

// The file as the scan opens it.
platform::RegularFile opened(const std::filesystem::path& path) {
    return platform::RegularFile::open(path.string(), platform::OpenMode::Read).value();
}

// Opens the file afresh on each call, while the image belongs to the caller and may still hold an
// earlier file.
BglFileRead read(const std::filesystem::path& path, BglImage& image) {
    auto file = opened(path);
    return read_bgl_file(file, image);
}

std::vector<std::uint8_t> file_bytes(const BglImage& image) {
    // A loaded image ends with one zero byte that is not part of the file, so it is left off
    // before comparing. The image must have been loaded, as an empty one has no last byte to drop.
    return {image.bytes.begin(), image.bytes.end() - 1};
}

TEST(BglFile, SignatureMustMatchInEveryBit) {
    TempFolder dir;
    BglImage image;
    const std::vector<std::uint8_t> good = BglBuilder().add_airport("A", {}).build();
    EXPECT_EQ(read(dir.write("good.bgl", good), image), BglFileRead::Walkable);
    for (int bit = 0; bit < 32; ++bit) {
        SCOPED_TRACE(bit);
        // Flips a single bit per round; bit 0, for instance, turns the signature into 0x87654320.
        const auto bytes =
            BglBuilder().add_airport("A", {}).signature(0x87654321u ^ (1u << bit)).build();
        EXPECT_EQ(read(dir.write("bad.bgl", bytes), image), BglFileRead::NotBgl);
    }
    // The signature takes bytes 118 to 121, so 122 bytes just hold it. Such a file is recognised
    // but has no header value to go on, while one byte less cuts the signature and the file counts
    // as not BGL.
    const std::vector<std::uint8_t> just_long_enough(good.begin(), good.begin() + 122);
    const std::vector<std::uint8_t> too_short(good.begin(), good.begin() + 121);
    EXPECT_EQ(read(dir.write("enough.bgl", just_long_enough), image), BglFileRead::NothingToWalk);
    EXPECT_EQ(read(dir.write("short.bgl", too_short), image), BglFileRead::NotBgl);
    EXPECT_EQ(read(dir.write("empty.bgl", std::vector<std::uint8_t>{}), image),
              BglFileRead::NotBgl);
}

// Files around the head's length, with and without something to walk: a walkable file is read
// whole, whatever the image held before, and one with nothing to walk no further than its head.
TEST(BglFile, ReadsTheRestOnlyWhenTheHeaderGivesTheWalkSomethingToDo) {
    struct Case {
        const char* name;
        std::size_t length;
        std::int32_t header_value;
        std::int32_t facility;
        BglFileRead expected;
    };
    constexpr std::size_t head = bgl_head_length;
    // A file is walkable when its header value is exactly 1 and its facility position is positive.
    // The lengths sit on both sides of the head's length, and one facility position lies far
    // beyond the head, where the rest of the file has to be read to reach it.
    const Case cases[] = {
        {"small", 600, 1, 200, BglFileRead::Walkable},
        {"one byte short of the head", head - 1, 1, 200, BglFileRead::Walkable},
        {"the head's length", head, 1, 200, BglFileRead::Walkable},
        {"one byte past the head", head + 1, 1, 200, BglFileRead::Walkable},
        {"many heads long", 50 * head + 7, 1, 200, BglFileRead::Walkable},
        {"a facility section past the head", 50 * head, 1, 40 * head, BglFileRead::Walkable},
        {"header value 2", 50 * head, 2, 200, BglFileRead::NothingToWalk},
        {"header value 0", 50 * head, 0, 200, BglFileRead::NothingToWalk},
        {"no facility section", 50 * head, 1, 0, BglFileRead::NothingToWalk},
        {"a negative facility position", 50 * head, 1, -5, BglFileRead::NothingToWalk},
        {"small, nothing to walk", 600, 1, 0, BglFileRead::NothingToWalk},
    };
    TempFolder dir;
    // One image for all, as the scan keeps one: larger and smaller files follow each other.
    BglImage image;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(c.length);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The pattern depends on both position and length, so that misplaced bytes or
            // leftovers from the previous file can show. With a length of 600 the first bytes are
            // 88 and 95.
            bytes[i] = static_cast<std::uint8_t>(i * 7 + c.length);
        }
        // The header fields go in after the pattern, which would otherwise overwrite them.
        put_i32(bytes, bgl_signature_pos, static_cast<std::int32_t>(bgl_signature));
        put_i32(bytes, bgl_header_value_pos, c.header_value);
        put_i32(bytes, bgl_facility_pos, c.facility);
        ASSERT_EQ(read(dir.write("file.bgl", bytes), image), c.expected);
        // The closing zero byte must be there whether or not the rest of the file was read.
        ASSERT_EQ(image.bytes.back(), 0);
        if (c.expected == BglFileRead::Walkable) {
            EXPECT_EQ(file_bytes(image), bytes);
        } else {
            // At most the head, not exactly it, because a file can be shorter than the head.
            EXPECT_LE(image.file_length(), static_cast<std::int64_t>(head));
        }
    }
}

TEST(BglWalk, HandsEveryAirportInNameListOrder) {
    BglBuilder builder;
    // The length of 7 is given because a plain literal would end at the zero byte. The walk drops
    // that byte, so the name arrives as "Boeing".
    builder.add_airport("Seattle Tacoma", {0xAA}).add_airport(std::string("Bo\0eing", 7), {});
    // Paine goes into the second name list, so the expected order also crosses from one block to
    // the next.
    builder.block(1).entries.push_back({.name = "Paine", .group = builder.add_group({})});
    const WalkResult result = walk(builder.build());
    EXPECT_TRUE(result.ok);
    EXPECT_THAT(result.calls, ElementsAre(Call{builder.group_position(0), "Seattle Tacoma"},
                                          Call{builder.group_position(1), "Boeing"},
                                          Call{builder.group_position(2), "Paine"}));
}

TEST(BglWalk, FilesWithoutAUsableFacilitySectionAddNothing) {
    struct Case {
        const char* name;
        BglBuilder builder;
    };
    Case cases[] = {
        {"header value 0", BglBuilder().header_value(0)},
        {"header value 2", BglBuilder().header_value(2)},
        {"facility position 0", BglBuilder().facility_position(0)},
        {"negative facility position", BglBuilder().facility_position(-160)},
        {"facility position past the end", BglBuilder().facility_position(1 << 20)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every file gets a proper airport, so an empty result can only come from the header field
        // that its row changed.
        c.builder.add_airport("A", {});
        const WalkResult result = walk(c.builder.build());
        EXPECT_TRUE(result.ok);
        EXPECT_THAT(result.calls, IsEmpty());
    }
}

TEST(BglWalk, TheCountFieldGivesOneEntryMoreThanItSays) {
    struct Case {
        std::int32_t count;
        std::vector<std::string> handled;
    };
    // A count of -1 therefore means no entry and 2 means three. INT32_MAX cannot be raised by one
    // in 32 bits, and the walk must still hand out just the four airports that exist.
    const Case cases[] = {
        {-1, {}},
        {0, {"A"}},
        {2, {"A", "B", "C"}},
        {3, {"A", "B", "C", "D"}},
        {INT32_MAX, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        BglBuilder builder;
        for (const char* name : {"A", "B", "C", "D"}) {
            builder.add_airport(name, {});
        }
        // All four airports stand in block 0, so its count alone decides how many are handed out.
        builder.block(0).count = c.count;
        EXPECT_EQ(walk(builder.build()).names(), c.handled);
    }
}

TEST(BglWalk, EntriesAndGroupsThatAreNoAirportAreStepped) {
    BglBuilder builder;
    // An airport's group needs the value 1 both at its start and 8 bytes in. The helper varies
    // these two words and returns the index by which an entry refers to the group.
    const auto group = [&](std::int32_t word0, std::int32_t word8) {
        return builder.add_group({.word0 = word0, .word8 = word8});
    };
    auto& entries = builder.block(0).entries;
    // This entry and the next point to valid groups, so only the kind or the type can turn them
    // away.
    entries.push_back({.kind = 0x50002, .name = "other kind", .group = group(1, 1)});
    entries.push_back({.type = 0x30003, .name = "other type", .group = group(1, 1)});
    entries.push_back({.name = "zero at 8", .group = group(1, 0)});
    entries.push_back({.name = "zero at 0", .group = group(0, 1)});
    entries.push_back({.name = "two at 8", .group = group(1, 2)});
    // From here three entries set the position directly instead of naming a group: zero, negative,
    // and 16777216, which is far past the end of the file.
    entries.push_back({.name = "position 0", .position = 0});
    entries.push_back({.name = "negative position", .position = -16});
    entries.push_back({.name = "past the end", .position = 1 << 24});
    // Standing last, the only real airport shows that the walk stepped over all eight entries
    // before it.
    entries.push_back({.name = "airport", .group = group(1, 1)});
    const WalkResult result = walk(builder.build());
    EXPECT_TRUE(result.ok);
    EXPECT_THAT(result.names(), ElementsAre("airport"));
}

TEST(BglWalk, TheChainEndsAtTheFirstBlockThatIsNoNameList) {
    BglBuilder builder;
    builder.add_airport("first", {});
    // The id 0x30002 belongs to a name entry, not to a name list, so the chain has to stop at this
    // block.
    builder.add_block({.id = 0x30002, .extra = {0, 0, 0, 0}});
    builder.add_block({});
    // This airport is valid and stands in an ordinary block, so it would be handed out if the walk
    // went on past the block before it.
    builder.block(2).entries.push_back({.name = "third", .group = builder.add_group({})});
    EXPECT_THAT(walk(builder.build()).names(), ElementsAre("first"));
}

TEST(BglWalk, FailureStages) {
    // "len" entries carry a name count beyond 16 bits (a 32768-byte name), "step" entries a length
    // to which 8 cannot be added; either is a failure of the walk, as is a handler that fails.
    struct Case {
        const char* name;
        std::vector<std::string> layout;
        bool ok;
        std::vector<std::string> handled;
    };
    // The first airport entry starts a stage in which one failure is absorbed; before it, any
    // failure ends the walk. In A, !B, !C, D the failure of !B is absorbed and that of !C ends the
    // walk, so D is never reached, while !C is still listed because its handler was called.
    const Case cases[] = {
        {"no failure", {"A", "B"}, true, {"A", "B"}},
        {"failure before the first airport entry ends the walk", {"len", "A"}, false, {}},
        {"a handler failure on the first airport is absorbed", {"!A", "B"}, true, {"!A", "B"}},
        {"a second failure ends the walk", {"A", "!B", "!C", "D"}, false, {"A", "!B", "!C"}},
        {"an absorbed name count failure steps over its entry",
         {"A", "len", "B"},
         true,
         {"A", "B"}},
        {"an absorbed length failure steps by the last step", {"A", "step", "B"}, true, {"A", "B"}},
        {"a second walk failure ends the walk", {"A", "len", "B", "step", "C"}, false, {"A", "B"}},
        {"a name count of 32767 still fits", {"fits", "A"}, true, {"A"}},
        {"a non-airport entry does not start the absorbing stage",
         {"other", "len", "A"},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BglBuilder builder;
        std::set<std::string> failing;
        for (const std::string& item : c.layout) {
            BglEntry entry{.name = item};
            if (item == "len") {
                // One more than 32767, the largest value of a signed 16-bit count.
                entry.name = std::string(32768, 'n');
            } else if (item == "fits") {
                entry.name = std::string(32767, 'f');
                // Kind 0 makes this no airport, so the long name is stepped over without a call
                // and the entry needs no group.
                entry.kind = 0;
            } else if (item == "other") {
                entry.kind = 0;
            } else if (item == "step") {
                // Written with the size of a one-letter name, so the last step lands on the next.
                entry.name = "s";
                // Adding the 8 bytes of the entry's own head to this length would overflow 32
                // bits.
                entry.length = INT32_MAX;
            } else {
                entry.group = builder.add_group({});
                if (item.starts_with('!')) {
                    // The exclamation mark stays part of the airport's name, so the set matches
                    // the very name the handler receives.
                    failing.insert(item);
                }
            }
            builder.block(0).entries.push_back(entry);
        }
        // The field holds one less than the number of entries, so four items are written as 3.
        builder.block(0).count = static_cast<std::int32_t>(c.layout.size()) - 1;
        const WalkResult result = walk(builder.build(), failing);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.names(), c.handled);
    }
}

// Heads that stand 24 bytes apart, each claiming a million entries, and an airport entry behind
// them: every block's entries run through all later heads to the airport, which a walk that
// revisits entries would pay for quadratically and answer by handing the airport once per block.
TEST(BglWalk, OverlappingBlocksHandEachEntryOnce) {
    std::vector<std::uint8_t> bytes = BglBuilder().build();
    // Keeps only the header, so that the heads written below follow it directly.
    bytes.resize(bgl_writer::bgl_header_size);
    constexpr std::size_t heads = 20000;
    for (std::size_t i = 0; i < heads; ++i) {
        bytes.resize(bytes.size() + 24);
        put_i32(bytes, bytes.size() - 24, 0x30001);
        // A size of 16 plus the 8 bytes of id and size gives 24, which is exactly where the next
        // head starts. Read as an entry, the same two words also step by 24, so each block's
        // entries run over the heads behind it. Revisiting them all would cost about 200 million
        // steps for 20000 heads.
        put_i32(bytes, bytes.size() - 20, 16);
        put_i32(bytes, bytes.size() - 4, 1'000'000);
    }
    // The entry takes four words and a one-letter name, 17 bytes together, so the group begins
    // right after it. Its length field is 9: eight bytes for kind and position plus one for the
    // name.
    const auto group = static_cast<std::int32_t>(bytes.size() + 17);
    for (const std::int32_t word : {0x30002, 9, 0x50001, group}) {
        bytes.resize(bytes.size() + 4);
        put_i32(bytes, bytes.size() - 4, word);
    }
    bytes.push_back('A');
    // The group's words at 0 and 8 are 1, as an airport's must be.
    for (const std::int32_t word : {1, 0, 1, 0}) {
        bytes.resize(bytes.size() + 4);
        put_i32(bytes, bytes.size() - 4, word);
    }
    const WalkResult result = walk(bytes);
    EXPECT_TRUE(result.ok);
    EXPECT_THAT(result.calls, ElementsAre(Call{group, "A"}));
}

TEST(BglWalk, ANameListWithSizeZeroStillHandsItsEntries) {
    BglBuilder builder;
    builder.add_airport("A", {}).add_airport("B", {});
    // The size only leads on to the next block, so the entries of this one are still found through
    // its count.
    builder.block(0).size = 0;
    EXPECT_THAT(walk(builder.build()).names(), ElementsAre("A", "B"));
}

TEST(BglWalk, StepsThatDoNotMoveForwardEndTheWalk) {
    // Each row would hold a walk without these stops in one place, or send it back over the same
    // bytes, for as long as the count of two thousand million entries lasts.
    struct Case {
        const char* name;
        std::optional<std::int32_t> block_size;
        std::optional<std::int32_t> entry_length;
        std::vector<std::string> handled;
    };
    // A step is the size or length plus 8, so -8 stays in place and -100 goes back 92 bytes. A bad
    // block size matters only after the block's own entries, so A and B are both handed out once.
    // A bad entry length also leaves a negative number of name bytes, so the first airport comes
    // with an empty name and B is not reached.
    const Case cases[] = {
        {"block size -8", -8, {}, {"A", "B"}},
        {"block size INT32_MIN", INT32_MIN, {}, {"A", "B"}},
        {"entry length -8", {}, -8, {""}},
        {"entry length -100", {}, -100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BglBuilder builder;
        builder.add_airport("A", {}).add_airport("B", {});
        builder.block(0).size = c.block_size;
        // With the largest possible count, the walk cannot end soon by running out of entries and
        // has to stop because a step does not move forward.
        builder.block(0).count = INT32_MAX;
        builder.block(0).entries[0].length = c.entry_length;
        const WalkResult result = walk(builder.build());
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.names(), c.handled);
    }
}

} // namespace
} // namespace velquist::scan
