// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_database.h"
#include "airportdb/airport_decoder.h"
#include "airportdb/airport_record_codec.h"
#include "airportdb/database_file.h"
#include "airportdb/frequency_text.h"
#include "bgl_writer/bgl_builder.h"
#include "bgl_writer/facility_records.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace velquist::airportdb {
namespace {

using namespace velquist::testing;
using namespace velquist::bgl_writer;
using geo::MagVarGrid;
using scan::BglImage;

// An image whose record group starts at 0: the 16-byte group header, then the records.
BglImage group_image(const std::vector<std::uint8_t>& records) {
    // The vector starts zeroed, so the group header is zero except for bytes 0 and 8. The records
    // follow at offset 16 with no end marker added, so in many tests the image simply stops behind
    // the last record.
    std::vector<std::uint8_t> bytes(16 + records.size());
    bytes[0] = 1;
    bytes[8] = 1;
    std::copy(records.begin(), records.end(), bytes.begin() + 16);
    return BglImage::from_file_bytes(bytes);
}

// Passing 0 matches group_image, which puts the group at the start of the image. The default grid
// holds no variation, so magnetic headings equal true ones unless a test fills a grid.
AirportRecord decode(const std::vector<std::uint8_t>& records, const MagVarGrid& grid = {}) {
    return decode_airport(group_image(records), 0, "Test Field", grid);
}

// A grid whose whole-degree point (lat, lon) holds `degrees` of variation.
void set_variation(MagVarGrid& grid, int lat, int lon, double degrees) {
    // Columns run eastward from 0 to 359, so western longitudes are shifted: -122 becomes column
    // 238.
    const int column = lon < 0 ? lon + 360 : lon;
    // Each column holds 181 latitudes from -90 to 90, so (47, -122) is at 137 + 238 * 181 = 43215.
    // A value counts steps of 360/65536 degrees: 18 degrees is 3276.8 steps and is stored as 3277.
    // It must fit 16 signed bits, so `degrees` has to stay below 180.
    grid.values[static_cast<std::size_t>((lat + 90) + column * 181)] =
        static_cast<std::int16_t>(std::lround(degrees / (360.0 / 65536.0)));
}

// A runway with the usual size; fields not set here keep the defaults of RunwayFields, and tests
// change the returned copy before encoding it. The heading is independent of the number, so a test
// must pass both if they are to agree.
RunwayFields runway(std::int32_t number, std::int32_t letter_code, double heading_deg = 0) {
    RunwayFields r;
    r.number = number;
    r.letter_code = letter_code;
    r.heading = angle_raw(heading_deg);
    r.length_ft = 5000;
    r.width_ft = 150;
    return r;
}

// The walk stops at the first record when its id is unknown, and each other field must keep the
// value of a new AirportRecord.
TEST(AirportDecoder, FirstRecordUnknownGivesOnlyTheName) {
    // The airport header's id is 0x10001, as the hand-written airport below shows. 0x10000 shares
    // its upper half and 0x30001 its lower half, so an id compared by one half alone would be
    // taken for a header.
    for (const std::int32_t id : {0, 0x10000, 0x30001, -1}) {
        SCOPED_TRACE(id);
        AirportRecord expected;
        expected.name = "Test Field";
        EXPECT_EQ(decode(plain_record(id, 40)), expected);
    }
    // With no records the image ends right behind the group header, and the walk must cope with
    // finding nothing to read there.
    AirportRecord expected;
    expected.name = "Test Field";
    EXPECT_EQ(decode({}), expected);
}

// The bytes of a small airport written out by hand: header, ICAO, COM; then the encoders give the
// same bytes, so a fault shared by encoder and decoder cannot hide.
TEST(AirportDecoder, HandWrittenAirportDecodes) {
    // Each record is a 4-byte id, a 4-byte count of the bytes that follow, then the data, all
    // little-endian. In the header, latitude and longitude take 8 bytes each, and the tested
    // values stand in the upper 4.
    const std::vector<std::uint8_t> records = {
        0x01, 0x00, 0x01, 0x00, 24,   0,    0,    0,    // airport header, 24 bytes follow
        0,    0,    0,    0,    0x33, 0x50, 0x51, 0x00, // 12: 5328947 m north
        0,    0,    0,    0,    0x00, 0x00, 0x00, 0xA9, // 20: angle 0xA9000000
        0,    0,    0,    0,    0x84, 0x00, 0x00, 0x00, // 28: 132 m
        0x06, 0x00, 0x01, 0x00, 4,    0,    0,    0,    'k', 's', 'e', 'a', // ICAO
        0x01, 0x00, 0x02, 0x00, 8,    0,    0,    0,                        // COM
        0x00, 0x90, 0x19, 0x01, 6,    0,    0,    0,                        // 119.9 MHz, tower
        0,    0,    0,    0};                                               // end
    // The last 4 zero bytes are the end marker, which the encoders do not write, so they are left
    // out of the comparison.
    EXPECT_EQ(std::vector<std::uint8_t>(records.begin(), records.end() - 4),
              concat({airport_header_record(5328947, static_cast<std::int32_t>(0xA9000000), 132),
                      icao_record("ksea"), com_record(frequency_word(119.9), 6)}));
    const AirportRecord r = decode(records);
    // A quarter meridian of 10001750 m is 90 degrees, which puts this airport near 47.95 north.
    EXPECT_DOUBLE_EQ(r.latitude, 5328947 * 90.0 / 10001750);
    // The angle is signed, with 2^32 steps to the full circle: 0xA9000000 is 169/256 of 360
    // degrees, 237.65625, which reads as -122.34375.
    EXPECT_DOUBLE_EQ(r.longitude, -122.34375);
    EXPECT_EQ(r.elevation_ft, 433); // 433.07 ft
    EXPECT_EQ(r.icao, "KSEA");
    EXPECT_EQ(r.freq_tower, "119.9");
}

// A frequency word holds eight decimal digits, one in each 4 bits, four before the point and four
// behind it. Leading zeros and trailing zeros are dropped, and the point goes too when no decimals
// remain: 0x01187500 is 0118.7500 and gives 118.75.
TEST(AirportDecoder, FrequencyText) {
    const struct {
        std::uint32_t word;
        const char* text;
    } cases[] = {
        {0x1187500, "118.75"},  {0x1103000, "110.3"},
        {0x1180000, "118"},     {0, "0"},
        {0x1, "0.0001"},        {0x99999999, "9999.9999"},
        {0x1218250, "121.825"}, {0x80000000, "8000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The cast makes 0x80000000 and 0x99999999 negative, so the top digit must be taken out
        // without its sign bit spreading into it.
        EXPECT_EQ(frequency_text(static_cast<std::int32_t>(c.word)), c.text);
    }
    // One group of 4 bits above 9 is enough to refuse the whole word. The last word is 0xB0, where
    // the only such digit is the third decimal.
    for (const std::uint32_t word : {0x118A000u, 0xFFFFFFFFu, 0x10u * 0xBu}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(frequency_text(static_cast<std::int32_t>(word)).has_value());
    }
}

// The shortening moves the end points only; the length kept in the record stays as it was read.
TEST(AirportDecoder, RunwayLengthIsShortenedAbove300Metres) {
    // Length 1000 ft is 304.8 m, less 60 m; 900 ft is 274.32 m and stays.
    const struct {
        std::int32_t length_ft;
        double metres;
    } cases[] = {{1000, 244.8}, {900, 274.32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length_ft);
        // Heading 0 at the equator puts both ends on the meridian, end1 to the south and end2 to
        // the north, so the whole length shows up in the latitudes.
        RunwayFields f = runway(36, 0);
        f.length_ft = c.length_ft;
        const AirportRecord r = decode(runway_record(f));
        ASSERT_EQ(r.runway_count, 1);
        const RunwayEntry& e = r.runways.elements[0];
        // Half the length in degrees, with 40007000 m to the full circle: 244.8 m gives about
        // 0.0011 degrees to each side of the centre.
        const double half = c.metres * 360 * 0.5 / 40007000;
        EXPECT_NEAR(e.end1_lat, -half, 1e-15);
        EXPECT_NEAR(e.end2_lat, half, 1e-15);
        EXPECT_NEAR(e.end1_lon, 0, 1e-15);
        EXPECT_EQ(e.length_raw, c.length_ft);
        EXPECT_EQ(e.width_raw, 150);
    }
}

// Heading 90 turns the runway along the equator, so end1 lies west and end2 east. No cosine of the
// latitude has to be allowed for here, as it is 1.
TEST(AirportDecoder, EastboundRunwayAtTheEquator) {
    RunwayFields f = runway(9, 0, 90);
    f.length_ft = 3478; // 1060.09 m, less 60: 1000.09 m
    f.elevation_m = 100;
    const AirportRecord r = decode(runway_record(f));
    const RunwayEntry& e = r.runways.elements[0];
    const double half = (3478 * 0.3048 - 60) * 180 / 40007000;
    EXPECT_NEAR(e.end1_lon, -half, 1e-12);
    EXPECT_NEAR(e.end2_lon, half, 1e-12);
    // A plain number beside the formula above, so that an error in the formula itself would show.
    EXPECT_NEAR(e.end1_lon, -0.0044992, 1e-6);
    EXPECT_NEAR(e.end1_lat, 0, 1e-12);
    // 100 m is 328.08 ft, rounded to whole feet.
    EXPECT_EQ(e.elevation_ft, 328);
    EXPECT_EQ(e.mag_heading, 90);
    EXPECT_EQ(e.mag_heading_recip, 270);
}

// 10000 ft is 3048 m, less 60 is 2988 m, so each end is about 0.01344 degrees from the centre at
// 179.999. end2 would come to 180.01244 and must be folded to -179.98756, while end1 stays at
// 179.98556.
TEST(AirportDecoder, RunwayEndsFoldAcrossTheAntimeridian) {
    RunwayFields f = runway(9, 0, 90);
    f.longitude = angle_raw(179.999);
    f.length_ft = 10000;
    // The entry is copied, since the decoded record is a temporary that is gone after this
    // statement.
    const RunwayEntry e = decode(runway_record(f)).runways.elements[0];
    EXPECT_LT(e.end1_lon, 180);
    EXPECT_GT(e.end1_lon, 179.9);
    EXPECT_LT(e.end2_lon, -179.9);
}

// The opposite number is 18 away, kept within 1 to 36 and written without a leading zero: 19 gives
// 1. L and R change places, C and H stay. A number above 36 or a letter code outside 0 to 4 leaves
// both designators empty, but the runway is still counted.
TEST(AirportDecoder, DesignatorsFromNumberAndLetterCode) {
    const struct {
        std::int32_t number;
        std::int32_t code;
        const char* primary;
        const char* opposite;
    } cases[] = {
        {9, 1, "9L", "27R"}, {27, 2, "27R", "9L"}, {36, 3, "36C", "18C"}, {18, 0, "18", "36"},
        {4, 4, "4H", "22H"}, {19, 0, "19", "1"},   {37, 0, "", ""},       {40, 1, "", ""},
        {10, 5, "", ""},     {10, -1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + "/" + std::to_string(c.code));
        // Behind a runway with identifiers, so that none can be taken over from it.
        const AirportRecord r =
            decode(concat({runway_record(runway(1, 1)), runway_record(runway(c.number, c.code))}));
        ASSERT_EQ(r.runway_count, 2);
        // The list holds one entry more than runway_count, and that last entry stays at its
        // defaults. Loops over the runways must therefore go by the count and not by the list's
        // size.
        ASSERT_EQ(r.runways.elements.size(), 3u);
        EXPECT_EQ(r.runways.elements[1].designator, c.primary);
        EXPECT_EQ(r.runways.elements[1].designator_recip, c.opposite);
        EXPECT_EQ(r.runways.elements[2], RunwayEntry{});
    }
}

// Variation is subtracted from the true heading, so easterly variation lowers it: 350 true with
// -15 is 365, folded to 5. The opposite end is folded by itself and comes to 185.
TEST(AirportDecoder, HeadingsAreMagneticAndFoldedIntoRange) {
    const struct {
        const char* name;
        std::uint32_t heading_raw;
        double variation;
        std::int16_t primary;
        std::int16_t opposite;
    } cases[] = {
        {"east", 0x40000000, 0, 90, 270},
        {"west", 0xC0000000, 0, 270, 90},
        {"north", 0, 0, 0, 180},
        // True 180.3 is -179.7 in the record; its opposite -359.7 rounds to -360, less 18 is
        // -378, which one correction would leave at -18.
        {"just past south, easterly variation", static_cast<std::uint32_t>(angle_raw(180.3)), 18,
         162, 342},
        {"westerly variation past north", static_cast<std::uint32_t>(angle_raw(350)), -15, 5, 185},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MagVarGrid grid;
        // Only this one point is set. The runway at 47.45, -122.3 must take its value whole:
        // blending it with the zero points around it, or rounding the longitude down to -123,
        // would give other headings. No airport header is present, so the position used is the
        // runway's own.
        set_variation(grid, 47, -122, c.variation);
        RunwayFields f = runway(16, 0);
        f.latitude = latitude_raw(47.45);
        f.longitude = angle_raw(-122.3);
        f.heading = static_cast<std::int32_t>(c.heading_raw);
        const RunwayEntry e = decode(runway_record(f), grid).runways.elements[0];
        EXPECT_EQ(e.mag_heading, c.primary);
        EXPECT_EQ(e.mag_heading_recip, c.opposite);
    }
}

TEST(AirportDecoder, IlsCandidatesDirectlyBehindTheRunway) {
    const std::int32_t ils_110_3 = frequency_word(110.3);
    const std::int32_t ils_111_7 = frequency_word(111.7);
    const struct {
        const char* name;
        std::uint32_t heading_raw;
        std::vector<std::uint8_t> candidates;
        const char* primary;
        const char* opposite;
    } cases[] = {
        {"course of the opposite end, -270 against 90", 0xC0000000,
         ils_record({0x40000000, ils_110_3, 4}), "", "110.3"},
        {"course of the primary end", 0x40000000, ils_record({0x40000000, ils_110_3, 4}), "110.3",
         ""},
        {"course off by less than half a degree", 0x40000000,
         ils_record({angle_raw(90.4), ils_110_3, 4}), "110.3", ""},
        {"course matching neither end", 0x40000000, ils_record({angle_raw(95), ils_110_3, 4}), "",
         ""},
        {"kind 3 passed over, kind 4 behind it attaches", 0,
         concat({ils_record({0, ils_111_7, 3}), ils_record({angle_raw(180), ils_110_3, 4})}), "",
         "110.3"},
        {"later candidate overwrites", 0,
         concat({ils_record({0, ils_110_3, 4}), ils_record({0, ils_111_7, 4})}), "111.7", ""},
        {"ILS behind an unused record is not the runway's", 0,
         concat({plain_record(unused_record_3_id, 4), ils_record({0, ils_110_3, 4})}), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The number 9 stays while the heading varies between cases, so a match can only come from
        // the heading and not from the designator.
        RunwayFields f = runway(9, 0);
        f.heading = static_cast<std::int32_t>(c.heading_raw);
        const AirportRecord r =
            decode(concat({runway_record(f), c.candidates, icao_record("TEST")}));
        EXPECT_EQ(r.runways.elements[0].ils_freq, c.primary);
        EXPECT_EQ(r.runways.elements[0].ils_freq_recip, c.opposite);
        EXPECT_EQ(r.icao, "TEST"); // the walk goes on behind the candidates
    }
}

// Two records for service 6 show that the second does not replace the first. Service 3 comes first
// with a word that frequency_text refuses; if it were read, the walk would end there and each
// field below would be empty.
TEST(AirportDecoder, ComFrequenciesFirstOfEachServiceStays) {
    const AirportRecord r = decode(concat({
        // A service that is not kept: its word is never read as a frequency.
        com_record(static_cast<std::int32_t>(0x118A000), 3),
        com_record(frequency_word(118.3), 6),
        com_record(frequency_word(119.9), 6),
        com_record(frequency_word(118.0), 1),
        com_record(frequency_word(121.7), 5),
        com_record(frequency_word(128.0), 7),
        com_record(frequency_word(119.2), 8),
        com_record(frequency_word(120.4), 9),
        com_record(frequency_word(125.6), 10),
        com_record(frequency_word(122.9), 2),
    }));
    EXPECT_EQ(r.freq_tower, "118.3");
    // 118.0 loses its decimals and its point.
    EXPECT_EQ(r.freq_atis, "118");
    EXPECT_EQ(r.freq_ground, "121.7");
    EXPECT_EQ(r.freq_clearance, "128");
    EXPECT_EQ(r.freq_approach, "119.2");
    EXPECT_EQ(r.freq_departure, "120.4");
    EXPECT_EQ(r.freq_center, "125.6");
}

// Unlike COM frequencies, the header and the ICAO take the values of the last record of their
// kind. The unused record between them is stepped over by its size.
TEST(AirportDecoder, LaterHeaderAndIcaoOverwrite) {
    const AirportRecord r = decode(concat({
        airport_header_record(latitude_raw(10), angle_raw(20), 10),
        icao_record("aaaa"),
        plain_record(unused_record_5_id, 12),
        airport_header_record(latitude_raw(-53), angle_raw(-70.85), 43),
        icao_record(std::string_view("sc\0ci", 5)),
    }));
    // One metre is about 0.000009 degrees of latitude, so rounding to whole metres stays within
    // this tolerance.
    EXPECT_NEAR(r.latitude, -53, 1e-5); // whole metres
    EXPECT_NEAR(r.longitude, -70.85, 1e-6);
    EXPECT_EQ(r.elevation_ft, 141);
    EXPECT_EQ(r.icao, "SCCI"); // zero bytes are skipped
}

// A value that cannot be converted or held stops the walk at its record. What earlier records
// filled stays, and nothing behind the failing record is read, even where it is well formed.
TEST(AirportDecoder, FailureEndsTheAirportWithWhatWasFilled) {
    const std::vector<std::uint8_t> header = airport_header_record(latitude_raw(47), 0, 100);
    const struct {
        const char* name;
        std::vector<std::uint8_t> failing;
        std::int32_t runways;
    } cases[] = {
        {"COM frequency with hexadecimal letters",
         com_record(static_cast<std::int32_t>(0x118A000), 6), 1},
        {"ILS frequency with hexadecimal letters",
         ils_record({0, static_cast<std::int32_t>(0x11B3000), 4}), 1},
        {"elevation beyond 32 bits in feet", airport_header_record(latitude_raw(47), 0, 0x7FFFFFFF),
         1},
        {"runway elevation beyond 32 bits in feet",
         [] {
             // The entry is counted before its elevation is converted, so this case ends with two
             // runways where the others have one.
             RunwayFields f = runway(4, 0);
             f.elevation_m = -0x7FFFFFFF;
             return runway_record(f);
         }(),
         2},
        {"ICAO size beyond 16 bits", bgl_record(icao_id, std::vector<std::uint8_t>(40000, 'a')), 1},
        {"taxiway block count beyond 32767", taxiway_group_record({block_header(32768, 12)}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ICAO and tower records behind the failing one are valid, so finding either in the
        // result would mean that the walk went on.
        const AirportRecord r =
            decode(concat({header, runway_record(runway(9, 1)), c.failing, icao_record("LOST"),
                           com_record(frequency_word(118), 6)}));
        // The failing header repeats latitude 47, so this check holds whether or not its latitude
        // was stored before its elevation failed.
        EXPECT_NEAR(r.latitude, 47, 1e-6);
        EXPECT_EQ(r.runway_count, c.runways);
        EXPECT_EQ(r.runways.elements[0].designator, "9L");
        EXPECT_EQ(r.icao, "");
        EXPECT_EQ(r.freq_tower, "");
    }
}

// The next record is 8 bytes plus the size further on. A size of -8 would read the same record
// again without end, and smaller sizes would step back to records already read, so the walk has to
// stop there.
TEST(AirportDecoder, RecordThatWouldNotMoveTheWalkEndsTheAirport) {
    for (const std::int32_t size : {-8, -9, -1000, INT32_MIN}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> stuck = plain_record(unused_record_3_id, 0);
        // Bytes 4 to 7 are the record's size, lowest byte first.
        stuck[4] = static_cast<std::uint8_t>(size);
        stuck[5] = static_cast<std::uint8_t>(size >> 8);
        stuck[6] = static_cast<std::uint8_t>(size >> 16);
        stuck[7] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(size) >> 24);
        const AirportRecord r =
            decode(concat({icao_record("KEEP"), stuck, com_record(frequency_word(118), 6)}));
        EXPECT_EQ(r.icao, "KEEP");
        EXPECT_EQ(r.freq_tower, "");
    }
    // A small negative size still moves the walk forward, into the record's own bytes.
    std::vector<std::uint8_t> back =
        concat({plain_record(unused_record_3_id, 0), icao_record("X")});
    // The size becomes 0xFFFFFFF9, which is -7, and the walk moves on by 1 byte. The id read there
    // has this 0xF9 as its top byte, so the walk ends before it reaches the ICAO record.
    back[4] = static_cast<std::uint8_t>(-7);
    back[5] = back[6] = back[7] = 0xFF;
    EXPECT_EQ(decode(back).icao, "");
}

// The scan decodes every airport of a file into one record: whatever it held before, from a larger
// airport, a failed one or one of another shape, the record comes out as a new one would.
TEST(AirportDecoder, DecodingIntoAUsedRecordGivesWhatANewOneGets) {
    const std::vector<std::uint8_t> header = airport_header_record(latitude_raw(47), 0, 100);
    // Points, parkings, paths and names together, so that a record used for this airport has
    // something left over in each taxiway list.
    const std::vector<std::uint8_t> network = taxiway_group_record(
        {point_block({{0, 0, 0}, {1, 40.5F, -12}, {0, -300, 7.25F}}),
         parking_block({{10, 20, 15, parking_name_word(12, 3)}, {-5, 8, 20, 7}}),
         path_block({{0, 0, 1, 0}, {1, 1, 2, 0}, {2, 2, 0, 1}, {0, 2, 1, 1}}),
         names_block({"A", "B"})});
    // The airports differ in what they fill: a large one, one with an ICAO alone, one that fails
    // inside its taxiway group, one that fails at a COM record behind it, and an empty one.
    const std::vector<std::vector<std::uint8_t>> airports = {
        concat({header, icao_record("kbig"), runway_record(runway(9, 1, 93)),
                ils_record({angle_raw(93), frequency_word(110.3)}),
                runway_record(runway(18, 0, 181.5)), runway_record(runway(4, 3, 44)),
                com_record(frequency_word(118.7), 6), com_record(frequency_word(127.05), 1),
                network}),
        concat({icao_record("only")}),
        concat({header, runway_record(runway(13, 2)),
                taxiway_group_record({point_block({{2, 1, 1}}), block_header(32768, 12)})}),
        concat({header, taxiway_group_record({path_block({{0, 0, 0, 1}}), names_block({"5"})}),
                com_record(static_cast<std::int32_t>(0x118A000), 6)}),
        {},
    };
    // All 25 ordered pairs are run, each airport after itself included, because what is left over
    // depends on which one came first.
    for (const auto& first : airports) {
        for (const auto& second : airports) {
            AirportRecord used = decode(first);
            // This overload fills the caller's record instead of returning a new one, so it has to
            // reset each field that the second airport does not set.
            decode_airport(group_image(second), 0, "Test Field", MagVarGrid{}, used);
            EXPECT_EQ(used, decode(second));
        }
    }
}

// The record and the lists make up one stored airport and must come from the same decoding, since
// the taxiway part is taken from the lists.
std::vector<std::uint8_t> stored_bytes(const AirportRecord& record,
                                       const StoredTaxiwayLists& lists) {
    base::LittleEndianWriter out;
    encode_airport_record(record, lists, out);
    return out.take();
}

// The scan's decoding writes the usual airport's taxiway lists straight as stored bytes: the
// record's bytes must be those of the record decoded and encoded. Airports whose taxiway groups
// only the record can hold are left to it.
TEST(AirportDecoder, StoredTaxiwayListsGiveTheDecodedRecordsBytes) {
    const std::vector<std::uint8_t> header =
        airport_header_record(latitude_raw(47.4), angle_raw(-122.3), 100);
    const std::vector<std::uint8_t> points =
        point_block({{0, 0, 0}, {1, 40.5F, -12}, {0, -300, 7.25F}, {2, 1e5F, 0}});
    const std::vector<std::uint8_t> parkings =
        parking_block({{10, 20, 15, parking_name_word(12, 3)},
                       {-5, 8, 20, 7},
                       {0, 0, 1, parking_name_word(40, 1)}});
    // The last value runs from -4 to 7, so negative values and values beyond the short names lists
    // have to give the same bytes on both ways.
    const std::vector<std::uint8_t> paths = path_block({{0, 0, 1, 0},
                                                        {0, 1, 2, 1},
                                                        {0, 2, 3, 7},
                                                        {0, 3, 0, -4},
                                                        {0, 1, 0, 2},
                                                        {1, 1, 2, 0},
                                                        {1, 2, 0, 2},
                                                        {2, 2, 0, 1},
                                                        {5, 1, 1, 3}});
    const std::vector<std::uint8_t> runways =
        concat({runway_record(runway(9, 1, 93)), runway_record(runway(18, 0, 181.5))});
    const std::vector<std::uint8_t> coms =
        concat({com_record(frequency_word(118.7), 6), com_record(frequency_word(127.05), 1)});
    // `stored` is what the decoding into lists returns: true when the taxiway lists were written
    // as stored bytes, false when the airport is left to the plain record. A failure behind the
    // taxiway group does not change that, but a second group does.
    const struct {
        const char* name;
        std::vector<std::uint8_t> records;
        bool stored;
    } cases[] = {
        {"a whole network",
         concat({header, runways, coms,
                 taxiway_group_record({points, parkings, paths, names_block({"A", "BRAVO"})})}),
         true},
        {"the group before the runways and frequencies",
         concat({header,
                 taxiway_group_record(
                     {points, path_block({{0, 0, 1, 0}, {1, 0, 1, 0}}), names_block({"A"})}),
                 runways, coms}),
         true},
        {"no names block",
         concat({header, runways, taxiway_group_record({parkings, paths, block_header(1, 16)})}),
         true},
        {"a names block before the paths",
         concat({header, taxiway_group_record({points, names_block({"A"}), paths})}), true},
        {"later blocks replace earlier ones",
         concat({header, runways,
                 taxiway_group_record({points, point_block({{3, 1, 1}}), paths,
                                       path_block({{1, 0, 0, 2}}), point_block({}),
                                       names_block({})})}),
         true},
        {"no taxiway group", concat({header, runways, coms}), true},
        {"a failure behind the group",
         concat({header, taxiway_group_record({points, names_block({})}),
                 com_record(static_cast<std::int32_t>(0x118A000), 6), icao_record("LOST")}),
         true},
        {"names that are numbers",
         concat({header, runways, taxiway_group_record({paths, names_block({"7", "B"})})}), false},
        {"a second group",
         concat({header, taxiway_group_record({points}), taxiway_group_record({parkings})}), false},
        {"a runway path without its runway",
         concat({header, taxiway_group_record({path_block({{1, 0, 0, 1}}), names_block({"A"})})}),
         false},
        {"a radius beyond 32 bits",
         concat({header, taxiway_group_record({points, parking_block({{0, 0, 1e12F, 7}})})}),
         false},
        {"a count the record cannot hold",
         concat({header, taxiway_group_record({points, block_header(32768, 12)})}), false},
    };
    // Both are kept across the cases, so each airport is also decoded over what the one before it
    // left behind.
    AirportRecord record;
    StoredTaxiwayLists lists;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BglImage image = group_image(c.records);
        const AirportRecord expected = decode_airport(image, 0, "Test Field", MagVarGrid{});
        ASSERT_EQ(decode_airport(image, 0, "Test Field", MagVarGrid{}, record, lists), c.stored);
        // After false the lists do not stand for the airport, so there are no bytes to compare.
        if (c.stored) {
            EXPECT_EQ(stored_bytes(record, lists), encode_airport_record(expected));
        }
    }
}

// What the scan appends: the decoded record loads back from the database as it was decoded.
TEST(AirportDecoder, TheDecodedRecordIsStoredAsDecoded) {
    TempFolder dir;
    // The tower word 0xA has a digit above 9, so decoding ends there. The record stored below is
    // thus one cut short by a failure, with its ICAO and runway filled.
    const BglImage image = group_image(concat({icao_record("kbfi"), runway_record(runway(13, 2)),
                                               com_record(static_cast<std::int32_t>(0xA), 6)}));
    AirportRecord record = decode_airport(image, 0, "Boeing Field", MagVarGrid{});
    EXPECT_EQ(record.runways.elements[0].designator, "13R");
    // The copy is taken before the append, so the comparison does not depend on what appending
    // does to the record it is given.
    const AirportRecord decoded = record;
    DatabaseAppender database(platform::join_path(dir.str(), database_file_name));
    std::uint64_t room = UINT64_MAX;
    ASSERT_EQ(append_airport_to(database, record, room), Appended::Yes);
    // The database is closed before it is loaded again, so that the load reads a finished file.
    ASSERT_TRUE(database.close());
    const auto loaded = load_airport(dir.str(), 1);
    ASSERT_TRUE(loaded.has_value());
    AirportRecord expected = decoded;
    // next_pos belongs to the record's place in the database and does not come from decoding, so
    // it is taken from the loaded record. The other fields must match exactly.
    expected.next_pos = loaded->next_pos;
    EXPECT_EQ(*loaded, expected);
}

} // namespace
} // namespace velquist::airportdb
