// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_decoder.h"
#include "airportdb/taxiway_decoder.h"
#include "bgl_writer/facility_records.h"
#include "geo/great_circle.h"

#include <bit>
#include <gtest/gtest.h>
#include <limits>

namespace velquist::airportdb {
namespace {
using namespace velquist::bgl_writer;
using scan::BglImage;

// An airport with runway 9L/27R, as the runway list stands when its taxiway group is decoded.
AirportRecord with_one_runway() {
    AirportRecord r;
    r.runways.present = true;
    // One runway takes two elements, since a spare one follows the real entries. Index 1 therefore
    // reaches an element with an empty designator instead of running off the list.
    r.runways.elements.resize(2);
    r.runways.elements[0].designator = "9L";
    r.runways.elements[0].designator_recip = "27R";
    r.runway_count = 1;
    return r;
}

// The record is handed back even when ok is false, so tests can look at what was filled before the
// failure.
struct Decoded {
    bool ok;
    AirportRecord record;
};

// Packs the blocks, in the order given, into one taxiway group record and decodes it at offset 0.
// The record comes in by value: a test can pass one with lists already filled and keep its own
// copy unchanged.
Decoded decode_group(const std::vector<std::vector<std::uint8_t>>& blocks,
                     AirportRecord record = with_one_runway(), geo::LatLon reference = {}) {
    const BglImage image = BglImage::from_file_bytes(taxiway_group_record(blocks));
    // The decoding has to finish before the record is moved into the result.
    const bool ok = decode_taxiway_group(image, 0, record, reference);
    return {ok, std::move(record)};
}

std::vector<std::string> path_names(const AirportRecord& r) {
    std::vector<std::string> names;
    for (const auto& p : r.taxi_paths.elements) {
        names.push_back(p.name);
    }
    return names;
}

TEST(Geodesy, OffsetPosition) {
    const struct {
        // Courses are in degrees and distances in metres. 1852 m is 1/60 of a degree, so the 11112
        // m eastward from longitude 179.99 are 0.1 degrees and must wrap to -179.91.
        double lat, lon, course, distance, expected_lat, expected_lon;
    } cases[] = {
        {0, 0, 90, 1852, 0, 0.016667}, // one minute of arc
        {47.5, -122.3, 180, 500, 47.4955, -122.3},
        {47.5, -122.3, 180, -500, 47.4955, -122.3}, // the distance's sign does not count
        {0, 0, 0, 1852 * 60, 1, 0},
        {0, 179.99, 90, 1852 * 6, 0, 179.99 + 0.1 - 360},
        {60, 10, 270, 1852, 59.999996, 9.966667}, // a great circle, not the parallel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.course));
        const geo::LatLon at = geo::offset_position(c.lat, c.lon, c.course, c.distance);
        // The tolerance is tighter than the gap of about 3.3e-7 between 1/60 and 0.016667, so
        // these values hold only if the result comes back rounded to six decimals.
        EXPECT_NEAR(at.lat, c.expected_lat, 1e-9);
        EXPECT_NEAR(at.lon, c.expected_lon, 1e-9);
    }
}

TEST(TaxiwayDecoder, DecodeFloat32) {
    EXPECT_EQ(decode_float32(0), 0.0);
    // The decoder takes the raw word, so each float goes in as its bit pattern. Both values are
    // exact in binary, which lets them be compared without a tolerance.
    EXPECT_EQ(decode_float32(std::bit_cast<std::int32_t>(1.5f)), 1.5);
    EXPECT_EQ(decode_float32(std::bit_cast<std::int32_t>(-250.25f)), -250.25);
    // Infinities and NaN come out as 0.0, the same as a zero word, so the result alone does not
    // tell them apart.
    for (const float special :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(decode_float32(std::bit_cast<std::int32_t>(special)), 0.0);
    }
}

TEST(TaxiwayDecoder, PointsAreOffsetFromTheReferencePoint) {
    const struct {
        const char* name;
        geo::LatLon reference;
        // x runs east and y north, in metres; negative values go west and south.
        float x, y;
        geo::LatLon expected;
    } cases[] = {
        {"at the reference point itself",
         {47.123456789, -122.987654321},
         0,
         0,
         {47.123456789, -122.987654321}},
        {"1852 m east of (0, 0)", {0, 0}, 1852, 0, {0, 0.016667}},
        {"500 m south of (47.5, -122.3)", {47.5, -122.3}, 0, -500, {47.4955, -122.3}},
        {"north-west, each coordinate from its own move",
         {10, 20},
         -1852,
         1852,
         {10.016667, geo::offset_position(10, 20, 270, 1852).lon}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = decode_group({point_block({{7, c.x, c.y}})}, {}, c.reference);
        ASSERT_TRUE(d.ok);
        ASSERT_EQ(d.record.taxi_point_count, 1);
        const TaxiwayPoint& p = d.record.taxi_points.elements[0];
        EXPECT_EQ(p.point_kind, 7);
        // A zero offset has to return the reference with all nine of its decimals, whereas a moved
        // coordinate is expected rounded to six.
        EXPECT_DOUBLE_EQ(p.lat, c.expected.lat);
        EXPECT_DOUBLE_EQ(p.lon, c.expected.lon);
    }
}

TEST(TaxiwayDecoder, ParkingLabelsFromTheNameWord) {
    const struct {
        // The low 20 bits are split by rounding, not by masking: 0x28C is 652, 652 / 128 rounds to
        // 5, which is the number, and 652 - 5 * 128 leaves 12, the code for "GATE A". A code above
        // 64 therefore raises the number by one and leaves a negative remainder, which has no
        // name.
        std::uint32_t word;
        const char* label;
    } cases[] = {
        {0x0028C, "GATE A 5"},        {0xFFF0028C, "GATE A 5"}, // bits 20 to 31 are not part of it
        {17 * 128 + 1, "PARKING 17"}, {12 * 128 + 2, "N PARKING 12"}, {3 * 128 + 11, "DOCK 3"},
        {128 + 10, "GATE 1"},         {9 * 128 + 37, "GATE Z 9"},     {0, "0"},
        {5 * 128 + 0, "5"},   // no name for code 0
        {5 * 128 + 38, "5"},  // nor for 38
        {5 * 128 + 100, "6"}, // 740 / 128 rounds up to 6, leaving code -28
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // As a signed value 0xFFF0028C is negative, and it must still give the same label as
        // 0x0028C.
        EXPECT_EQ(parking_label(static_cast<std::int32_t>(c.word)), c.label);
    }
}

TEST(TaxiwayDecoder, ParkingSpots) {
    // Each entry is x, y, radius and name word. The middle one has a code without a name and sits
    // between two named ones, so a name carried over from the entry before would show in its
    // label.
    const auto d = decode_group(
        {parking_block({{0, 0, 30.48f, parking_name_word(12, 5)},
                        {0, 0, 10, parking_name_word(99, 7)}, // no name: not the previous one
                        {1852, 0, 0, parking_name_word(1, 2)}})},
        {}, {0, 0});
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.record.parking_count, 3);
    const auto& p = d.record.parkings.elements;
    // The radius is stored in whole feet: 30.48 m is 100 ft, and the 10 m of the next spot are
    // 32.8 ft, rounded to 33.
    EXPECT_EQ(p[0], (ParkingEntry{"GATE A 5", 0, 0, 100}));
    EXPECT_EQ(p[1].label, "8"); // 7 x 128 + 99 rounds to 8
    EXPECT_EQ(p[1].radius_ft, 33);
    EXPECT_EQ(p[2], (ParkingEntry{"PARKING 2", 0, 0.016667, 0}));
}

TEST(TaxiwayDecoder, PathNamesFromTheNamesBlock) {
    const std::vector<std::uint8_t> points = point_block({{0, 0, 0}, {0, 10, 0}});
    // The first number is the kind of path and the last the index its name comes from: an entry of
    // the names block for kind 0, a runway for kind 1. Kind 2 keeps its index as text even where
    // the names block has an entry for it.
    const std::vector<std::uint8_t> paths = path_block({
        {0, 0, 1, 0}, // taxiway, name 0
        {0, 1, 0, 1}, // taxiway, name 1
        {0, 0, 1, 5}, // taxiway whose index has no entry
        {1, 0, 1, 0}, // runway 0
        {1, 1, 0, 1}, // the spare element
        {2, 1, 0, 1}, // to a parking spot
        {3, 1, 0, 0}, // another kind keeps its index
    });
    const struct {
        const char* name;
        std::vector<std::vector<std::uint8_t>> blocks;
        // A path's name starts as its index in text, and only a names block turns it into
        // something else. That holds for runways too: a names block with count 0 is enough to give
        // "Runway 9L", but when the walk ends before the names block the same path stays "0".
        std::vector<std::string> expected;
    } cases[] = {
        {"names",
         {points, paths, names_block({"A", "B"})},
         {"A", "B", "5", "Runway 9L", "Runway ", "1", "0"}},
        {"names block with count 0",
         {points, paths, names_block({})},
         {"0", "1", "5", "Runway 9L", "Runway ", "1", "0"}},
        {"no names block, a block of another size ends the walk",
         {points, paths, block_header(1, 16), names_block({"A", "B"})},
         {"0", "1", "5", "0", "1", "1", "0"}},
        {"eight-byte names, zero bytes skipped",
         {paths, names_block({"ALPHA123", std::string("B\0C", 3)})},
         {"ALPHA123", "BC", "5", "Runway 9L", "Runway ", "1", "0"}},
        {"a number as a name is matched again by its index",
         {paths, names_block({"5", "B", "", "", "", "Echo"})},
         {"Echo", "B", "Echo", "Runway 9L", "Runway ", "1", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = decode_group(c.blocks);
        ASSERT_TRUE(d.ok);
        // In the last case path 0 goes from "0" to "5" by entry 0 and then from "5" to "Echo" by
        // entry 5, since the entries are applied in turn to the text as it stands.
        EXPECT_EQ(path_names(d.record), c.expected);
    }
}

// Paths an earlier group named keep any name that is not an index as std::to_string writes it, and
// a names block longer than most still names a path from any of its entries.
TEST(TaxiwayDecoder, ANamesBlockRenamesOnlyNamesWrittenAsAnIndex) {
    AirportRecord record = with_one_runway();
    record.taxi_paths.present = true;
    // The count is kept beside the list, so it has to be set to the number of elements added
    // below.
    record.taxi_path_count = 7;
    for (const char* name : {"0", "00", "-1", "1", "A", "39", "40"}) {
        TaxiwayPath path;
        path.name = name;
        record.taxi_paths.elements.push_back(path);
    }
    std::vector<std::string> letters;
    for (int i = 0; i < 40; ++i) {
        // Entry i is a letter followed by i: 39 % 26 is 13, so the last one is "N39". The letter
        // keeps a new name from reading as an index and being matched by a later entry.
        letters.push_back(std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i));
    }
    const auto d = decode_group({names_block(letters)}, record);
    ASSERT_TRUE(d.ok);
    // Entries run from 0 to 39, so "40" is one past the end and stays. "00" and "-1" are not
    // spelled as any entry's index is.
    EXPECT_EQ(path_names(d.record),
              (std::vector<std::string>{"A0", "00", "-1", "B1", "A", "N39", "40"}));
}

TEST(TaxiwayDecoder, RunwayPathBeyondTheSpareElementFails) {
    // The runway list holds elements 0 and 1, the second being the spare. 2 is the first index
    // beyond it, and -1 lies before the list.
    for (const std::int32_t index : {2, 3, -1}) {
        SCOPED_TRACE(index);
        const auto d =
            decode_group({path_block({{0, 0, 1, 0}, {1, 0, 1, index}}), names_block({"A"})});
        EXPECT_FALSE(d.ok);
        // What was filled before the failure stays.
        EXPECT_EQ(d.record.taxi_path_count, 2);
        // Path 0 was named before the runway index of path 1 stopped the decoding.
        EXPECT_EQ(d.record.taxi_paths.elements[0].name, "A");
    }
    // Without runways, index 0 is the spare element of an absent list.
    const auto none = decode_group({path_block({{1, 0, 1, 0}}), names_block({})}, AirportRecord{});
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(path_names(none.record), std::vector<std::string>{"Runway "});
}

TEST(TaxiwayDecoder, LaterBlocksReplaceEarlierOnes) {
    // The single point of kind 2 replaces the list of three as a whole. The later point counts of
    // 0 and -3 neither clear it nor make the group fail.
    const auto d = decode_group({
        point_block({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}),
        parking_block({{0, 0, 0, parking_name_word(10, 1)}}),
        point_block({{2, 0, 0}}),
        point_block({}), // count 0 replaces nothing
        block_header(-3, 12),
        names_block({}),
    });
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.record.taxi_point_count, 1);
    ASSERT_EQ(d.record.taxi_points.elements.size(), 1u);
    EXPECT_EQ(d.record.taxi_points.elements[0].point_kind, 2);
    // Points and parking spots are separate lists, so the point blocks after it leave the parking
    // block's entry in place.
    EXPECT_EQ(d.record.parking_count, 1);
}

TEST(TaxiwayDecoder, ACountThatTheRecordCannotHoldFailsAndKeepsTheEarlierList) {
    // Two point entries' worth of bytes behind each block header.
    const std::vector<std::uint8_t> two_points(24, 0);
    const struct {
        const char* name;
        // The 24 bytes behind a header are two entries of 12 bytes. They fall short of three
        // points, and of even one path of 32 bytes.
        std::vector<std::uint8_t> block;
    } cases[] = {
        {"beyond 32767", concat({block_header(32768, 12), two_points})},
        {"more points than the record holds", concat({block_header(3, 12), two_points})},
        {"paths where only points would fit", concat({block_header(1, 32), two_points})},
        {"a count far past the end of the file", block_header(32767, 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good block goes first, so the checks below can tell a list that was kept from one that
        // was cleared or half replaced.
        const auto d = decode_group({point_block({{4, 0, 0}}), c.block});
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.record.taxi_point_count, 1);
        EXPECT_EQ(d.record.taxi_points.elements.size(), 1u);
        EXPECT_EQ(d.record.taxi_path_count, 0);
    }
    // 32767 entries are fine where the record holds them, and a record's last entry may end at the
    // record's end.
    const auto most = decode_group({path_block(std::vector<TaxiPathEntry>(32767, {0, 1, 2, 3}))});
    ASSERT_TRUE(most.ok);
    EXPECT_EQ(most.record.taxi_path_count, 32767);
    // Two entries of 12 bytes use up the 24 bytes exactly, so a bounds check that is one too
    // strict would fail here.
    const auto exact = decode_group({concat({block_header(2, 12), two_points})});
    ASSERT_TRUE(exact.ok);
    EXPECT_EQ(exact.record.taxi_point_count, 2);
}

// A record's lists hold no more entries than its bytes describe, however far its size word
// reaches: the bytes past the end of the file are not the record's.
TEST(TaxiwayDecoder, ARecordClaimingBytesPastTheFileHoldsOnlyWhatTheFileHas) {
    // The header promises 100 points but the record is built without any; their bytes are added by
    // hand, 99 entries first.
    std::vector<std::uint8_t> record = taxiway_group_record({block_header(100, 12)});
    record.resize(record.size() + 12 * 99, 0);
    // Bytes 4 to 7 are the size word, lowest byte first, which makes it 0x7FFFFFFF. The end of the
    // file is then the only bound left.
    record[4] = 0xFF;
    record[5] = 0xFF;
    record[6] = 0xFF;
    record[7] = 0x7F;
    AirportRecord r = with_one_runway();
    EXPECT_FALSE(decode_taxiway_group(BglImage::from_file_bytes(record), 0, r, {}));
    EXPECT_EQ(r.taxi_point_count, 0);
    // The hundredth entry completes what the header promises, and the same size word is now
    // accepted.
    record.resize(record.size() + 12, 0);
    EXPECT_TRUE(decode_taxiway_group(BglImage::from_file_bytes(record), 0, r, {}));
    EXPECT_EQ(r.taxi_point_count, 100);
}

TEST(TaxiwayDecoder, RadiusBeyond32BitsFails) {
    // 1e30 m in feet is far beyond what 32 bits hold, while the spot before it is an ordinary one.
    const auto d = decode_group({parking_block(
        {{0, 0, 5, parking_name_word(1, 1)}, {0, 0, 1e30f, parking_name_word(1, 2)}})});
    EXPECT_FALSE(d.ok);
    // The count stands at 2 although the second spot failed, so a caller has to go by the return
    // value and not by the count.
    EXPECT_EQ(d.record.parking_count, 2);
    EXPECT_EQ(d.record.parkings.elements[0].label, "PARKING 1");
}

TEST(TaxiwayDecoder, DamagedNameCountEndsAtTheEndOfTheFile) {
    // One entry in the file under a count of 2^31 - 1: the names loop ends with the file.
    std::vector<std::uint8_t> names = block_header(std::numeric_limits<std::int32_t>::max(), 8);
    // The length 8 is passed because a plain C string would end at the first zero byte and leave
    // the entry too short.
    for (const char c : std::string("Alpha\0\0\0", 8)) {
        names.push_back(static_cast<std::uint8_t>(c));
    }
    // Index 100000000 is within the claimed count, but its entry would start 800 million bytes
    // into the block, far past the end of the file. That path keeps its number as its name.
    const auto d = decode_group({path_block({{0, 0, 0, 0}, {0, 0, 0, 100000000}}), names});
    // A names count larger than the file only ends the names loop; for points and paths such a
    // count is a failure.
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(path_names(d.record), (std::vector<std::string>{"Alpha", "100000000"}));
}

TEST(TaxiwayDecoder, GroupInsideAnAirportUsesItsReferencePoint) {
    const BglImage image = BglImage::from_file_bytes(
        concat({std::vector<std::uint8_t>(16, 1),
                airport_header_record(latitude_raw(47.5), angle_raw(-122.3), 0),
                taxiway_group_record({point_block({{0, 0, -500}}), names_block({})})}));
    const AirportRecord r = decode_airport(image, 0, "X", {});
    ASSERT_EQ(r.taxi_point_count, 1);
    // The decoded latitude and longitude are the base here, not 47.5 and -122.3, because storing
    // them in raw form may shift them slightly. The check against 47.4955 further down allows 1e-5
    // for that.
    EXPECT_EQ(r.taxi_points.elements[0].lat,
              geo::offset_position(r.latitude, r.longitude, 180, 500).lat);
    // An x of 0 leaves the longitude exactly as decoded.
    EXPECT_EQ(r.taxi_points.elements[0].lon, r.longitude);
    EXPECT_NEAR(r.taxi_points.elements[0].lat, 47.4955, 1e-5);
}

} // namespace
} // namespace velquist::airportdb
