// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_database.h"
#include "airportdb/airport_record_codec.h"
#include "airportdb/database_file.h"
#include "support/airport_records.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#ifndef _WIN32
#include "support/file_size_limit.h"

#include <sys/stat.h>
#endif

namespace velquist::airportdb {
namespace {

using testing::named_airport;
using testing::TempFolder;

// Little-endian bytes pushed one by one, independently of the program's writer.
struct Bytes {
    std::vector<std::uint8_t> b;

    Bytes& u16(std::uint16_t v) {
        // The low byte goes first, so 73 becomes 49 00 in hex.
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    Bytes& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    Bytes& u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    // A text is a 16-bit byte count followed by its bytes, with no terminator: "ABC" becomes 03 00
    // 41 42 43, and an empty text is two zero bytes.
    Bytes& text(std::string_view s) {
        u16(static_cast<std::uint16_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

std::vector<std::uint8_t> database_bytes(const TempFolder& dir) {
    return dir.read("world_airports.dat");
}

void write_database(const TempFolder& dir, const std::vector<std::uint8_t>& bytes) {
    dir.write("world_airports.dat", bytes);
}

// Reduces a listing to its start positions, which is enough to show how far a walk got.
std::vector<std::int32_t> positions(const std::vector<AirportHead>& heads) {
    std::vector<std::int32_t> p;
    for (const auto& h : heads) {
        p.push_back(h.position);
    }
    return p;
}

// Appends the records in order and gives their start positions.
std::vector<std::int32_t> append_all(const TempFolder& dir, std::vector<AirportRecord> records) {
    std::vector<std::int32_t> starts;
    // Positions count from 1, so this start holds just for an empty database. append_airport sets
    // next_pos in r to the position behind the record, which is where the following one begins.
    std::int32_t next = 1;
    for (auto& r : records) {
        starts.push_back(next);
        EXPECT_TRUE(append_airport(dir.str(), r));
        next = r.next_pos;
    }
    return starts;
}

// The walks read a MiB at a time: heads of every length, the longest a head can be among them,
// lying across the window's edges, are listed as they were written.
TEST(AirportDatabaseList, HeadsAcrossTheReadWindowsAreListedWhole) {
    TempFolder dir;
    std::vector<AirportRecord> records;
    std::vector<AirportHead> expected;
    for (int i = 0; i < 120; ++i) {
        const std::string number = std::to_string(i);
        const std::size_t length =
            i % 10 == 9 ? 65535 - number.size() : static_cast<std::size_t>(i * 797 % 30000);
        records.push_back(named_airport(std::string(i % 5 == 4 ? 65535 : 4, 'A' + i % 26),
                                        std::string(length, 'a' + i % 26) + number));
    }
    const auto starts = append_all(dir, records);
    ASSERT_GT(database_bytes(dir).size(), std::size_t{3} << 20);
    for (std::size_t i = 0; i < records.size(); ++i) {
        expected.push_back({records[i].name, records[i].icao, starts[i]});
    }
    const AirportList list = read_airport_list(dir.str());
    EXPECT_FALSE(list.damaged);
    EXPECT_TRUE(list.heads == expected);
}

TEST(AirportDatabaseLayout, SmallestRecordIsSeventyTwoBytesWrittenByHand) {
    TempFolder dir;
    AirportRecord r = named_airport("XYZ", "ABC", 1.5);
    r.longitude = -2.0;
    r.elevation_ft = 433;
    ASSERT_TRUE(append_airport(dir.str(), r));

    Bytes expected;
    expected.text("ABC").text("XYZ").u32(73);
    expected.u64(0x3FF8000000000000).u64(0xC000000000000000).u32(433);
    for (int i = 0; i < 7; ++i) {
        expected.u16(0); // the seven empty frequencies
    }
    for (int i = 0; i < 4; ++i) {
        expected.u16(0).u32(0); // an absent list and its count of 0
    }
    ASSERT_EQ(expected.b.size(), 72u);
    EXPECT_EQ(database_bytes(dir), expected.b);
    EXPECT_EQ(r.next_pos, 73);

    // A second record starts where the first one's next_pos says.
    AirportRecord second = named_airport("E", "D");
    ASSERT_TRUE(append_airport(dir.str(), second));
    EXPECT_EQ(second.next_pos, 73 + 2 + 1 + 2 + 1 + 4 + 8 + 8 + 4 + 14 + 24);
    EXPECT_EQ(load_airport(dir.str(), 73), second);
}

// A record with two runways and one taxiway path, every byte written out by hand.
Bytes two_runway_record_bytes() {
    Bytes b;
    // next_pos stays 0 because these bytes are decoded straight from memory and do not go through
    // a file.
    b.text("Two").text("TWO").u32(0);
    b.u64(0).u64(0).u32(0);
    b.text("118.3"); // clearance
    for (int i = 0; i < 6; ++i) {
        b.u16(0);
    }
    // The element count is 3 although runway_count below is 2, since the list ends with a spare
    // element.
    b.u16(1).u32(3).u32(0); // runways: one dimension, three elements, lower bound 0
    for (const char* id : {"9L", "4"}) {
        b.text(id).text("27R");
        b.u64(0x4000000000000000).u64(0).u64(0).u64(0); // end1_lat 2.0
        b.u32(12);                                      // elevation_ft
        b.u16(90).u16(270);                             // the two headings
        b.u32(5000).u32(150);                           // length_raw, width_raw
        b.text("110.3").text("");
    }
    // The spare is a whole runway entry of 56 zero bytes: four empty texts make 8, the four
    // doubles 32, and the numbers 16.
    b.text("").text("").u64(0).u64(0).u64(0).u64(0).u32(0).u16(0).u16(0).u32(0).u32(0);
    b.text("").text(""); // the empty spare element
    b.u32(2);            // runway_count
    b.u16(0).u32(0);     // no taxiway points
    b.u16(0).u32(0);     // no parkings
    // The taxiway path list has no spare: one element, and a count of 1 behind it. The first three
    // numbers are its dimension, element count and lower bound, the next three belong to the path.
    b.u16(1).u32(1).u32(0).u32(1).u32(3).u32(4).text("Runway 9L");
    b.u32(1); // taxi_path_count
    return b;
}

// Decodes the hand-written record, checks the runway list and its neighbours, then encodes it
// again.
TEST(AirportDatabaseLayout, RunwayListHoldsOneElementMoreThanItsCount) {
    const Bytes fixture = two_runway_record_bytes();
    const auto r = decode_airport_record(fixture.b);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->freq_clearance, "118.3");
    EXPECT_EQ(r->runway_count, 2);
    ASSERT_EQ(r->runways.elements.size(), 3u);
    EXPECT_EQ(r->runways.elements[0].designator, "9L");
    EXPECT_EQ(r->runways.elements[0].end1_lat, 2.0);
    EXPECT_EQ(r->runways.elements[0].mag_heading_recip, 270);
    EXPECT_EQ(r->runways.elements[1].designator, "4");
    EXPECT_EQ(r->runways.elements[1].ils_freq, "110.3");
    // The spare must come out as a default entry, which tells it from a third runway.
    EXPECT_EQ(r->runways.elements[2], RunwayEntry{});
    EXPECT_FALSE(r->taxi_points.present);
    ASSERT_EQ(r->taxi_path_count, 1);
    EXPECT_EQ(r->taxi_paths.elements[0], (TaxiwayPath{1, 3, 4, "Runway 9L"}));
    // Encoding must give back the same bytes, spare element included, so loading and saving a
    // record does not alter it.
    EXPECT_EQ(encode_airport_record(*r), fixture.b);
}

TEST(AirportDatabaseLayout, EveryFieldRoundTripsThroughTheFile) {
    TempFolder dir;
    AirportRecord r = named_airport("KSEA", "Seattle \xC9", 47.4479);
    r.longitude = -122.3103;
    r.elevation_ft = -12;
    r.freq_clearance = "128";
    r.freq_ground = "121.7";
    r.freq_tower = "119.9";
    r.freq_departure = "120.4";
    r.freq_approach = "119.2";
    r.freq_center = "125.6";
    r.freq_atis = "118";
    r.runways.present = true;
    r.runways.elements = {
        {"16L", "34R", 47.46, -122.31, 47.43, -122.31, 400, 162, 342, 11901, 150, "111.7", ""}, {}};
    r.runway_count = 1;
    r.taxi_points = {true, 0, {{2, 47.45, -122.3}, {0, 47.451, -122.301}}};
    r.taxi_point_count = 2;
    r.parkings = {true, 0, {{"GATE A 5", 47.44, -122.29, 98}}};
    r.parking_count = 1;
    r.taxi_paths = {true, 0, {{0, 0, 1, "B"}, {2, 1, 0, "0"}}};
    r.taxi_path_count = 2;
    ASSERT_TRUE(append_airport(dir.str(), r));
    EXPECT_EQ(load_airport(dir.str(), 1), r);
}

// Damages a good record in three ways: cut short at each possible length, with a changed list
// header, and with counts that do not fit their lists. None of them may decode.
TEST(AirportDatabaseLayout, DamagedRecordBytesDoNotLoad) {
    const std::vector<std::uint8_t> good = two_runway_record_bytes().b;
    ASSERT_TRUE(decode_airport_record(good).has_value());
    // Every cut of the record falls short of some field.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(decode_airport_record(std::span(good).first(n)).has_value());
    }
    // Where the runways' dimension count lies: behind the texts, next_pos, the reference point,
    // the elevation and the seven frequencies.
    const std::size_t runways_at = 2 + 3 + 2 + 3 + 4 + 20 + (2 + 5) + 6 * 2;
    // Each case overwrites bytes of the good record in place, so its length stays the same. The
    // runway list starts at byte 53, and its element count lies 2 bytes on, at 55, behind the
    // 16-bit dimension count.
    struct ByteCase {
        const char* name;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    const ByteCase byte_cases[] = {
        {"two dimensions", runways_at, {2, 0}},
        {"element count beyond the bytes left", runways_at + 2, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"element count one short", runways_at + 2, {2, 0, 0, 0}},
    };
    // With the count one short, two runways are read and the zero bytes of the spare are taken for
    // what follows the list, so runway_count would read as 0 for a list of two elements.
    for (const ByteCase& c : byte_cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> damaged = good;
        std::copy(c.bytes.begin(), c.bytes.end(),
                  damaged.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_FALSE(decode_airport_record(damaged).has_value());
    }
    // Counts that disagree with their lists: whoever indexes the lists by the counts would read
    // outside them.
    const AirportRecord sound = *decode_airport_record(good);
    // These cases start from the decoded record, which has three runway elements with a count of
    // 2, no parkings, and one path with a count of 1.
    struct CountCase {
        const char* name;
        void (*damage)(AirportRecord&);
    };
    const CountCase count_cases[] = {
        {"runway_count beyond the list",
         [](AirportRecord& r) {
             r.runway_count = 7;
         }},
        {"runway_count equal to the list's size",
         [](AirportRecord& r) {
             // Three elements do not allow a count of 3, because the last one is the spare.
             r.runway_count = 3;
         }},
        {"negative runway_count",
         [](AirportRecord& r) {
             r.runway_count = -1;
         }},
        {"path count beyond the list",
         [](AirportRecord& r) {
             r.taxi_path_count = 2;
         }},
        {"count of an absent list",
         [](AirportRecord& r) {
             r.parking_count = 1;
         }},
    };
    for (const CountCase& c : count_cases) {
        SCOPED_TRACE(c.name);
        AirportRecord r = sound;
        c.damage(r);
        // The encoder has to write the count as it stands, since it is the decoder that is tested
        // for turning it down.
        EXPECT_FALSE(decode_airport_record(encode_airport_record(r)).has_value());
    }
}

// The folder starts without the file, and the first listing creates it empty. The later calls
// therefore meet an empty file, which counts as a whole database and not as a damaged one.
TEST(AirportDatabaseWalk, EmptyOrMissingDatabaseListsNothingAndIsCreated) {
    TempFolder dir;
    EXPECT_TRUE(list_airports(dir.str()).empty());
    EXPECT_TRUE(dir.exists("world_airports.dat"));
    EXPECT_TRUE(database_bytes(dir).empty());
    EXPECT_FALSE(read_airport_list(dir.str()).damaged);
    EXPECT_FALSE(load_airport(dir.str(), 1).has_value());
    // This is the search text that a record with neither ICAO nor name would have.
    EXPECT_FALSE(find_airport(dir.str(), " - ").has_value());
}

TEST(AirportDatabaseWalk, EmptyFieldsHideNothingBehindThem) {
    TempFolder dir;
    const auto starts = append_all(
        dir, {named_airport("AAAA", "Alpha"), named_airport("", "No Icao"), named_airport("", ""),
              named_airport("NONA", ""), named_airport("ZZZZ", "Omega")});
    const AirportList list = read_airport_list(dir.str());
    EXPECT_FALSE(list.damaged);
    const std::vector<AirportHead> expected = {{"Alpha", "AAAA", starts[0]},
                                               {"No Icao", "", starts[1]},
                                               {"", "NONA", starts[3]},
                                               {"Omega", "ZZZZ", starts[4]}};
    EXPECT_EQ(list.heads, expected);
    EXPECT_EQ(load_airport(dir.str(), starts[1])->name, "No Icao");
    EXPECT_FALSE(load_airport(dir.str(), starts[2]).has_value());
    EXPECT_EQ(load_airport(dir.str(), starts[4])->icao, "ZZZZ");
    EXPECT_EQ(find_airport(dir.str(), " - No Icao")->name, "No Icao");
}

// Overwrites the next_pos of a record whose name and ICAO are one letter each.
void set_next(std::vector<std::uint8_t>& file, std::int32_t start, std::int32_t value) {
    // The - 1 turns the 1-based position into a byte offset, and 6 skips two 2-byte counts and two
    // letters. For record B at position 69 that gives offset 74.
    const auto at = static_cast<std::size_t>(start - 1 + 6);
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned makes the shift give two's complement bytes, so -5 is written as FB
        // FF FF FF.
        file[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

TEST(AirportDatabaseWalk, DamagedNextPosEndsTheWalkThere) {
    using File = std::vector<std::uint8_t>;
    using Starts = std::vector<std::int32_t>;
    struct Case {
        const char* name;
        // Changes the file holding records A, B, C.
        void (*damage)(File& file, const Starts& starts);
        std::size_t listed;
    };
    const Case cases[] = {
        {"truncated last record", [](File& file, const Starts&) { file.resize(file.size() - 5); },
         2},
        {"last record cut inside its head",
         [](File& file, const Starts& s) { file.resize(static_cast<std::size_t>(s[2] - 1 + 3)); },
         2},
        {"next_pos pointing backwards",
         [](File& file, const Starts& s) { set_next(file, s[1], 1); }, 1},
        {"next_pos pointing at its own record",
         [](File& file, const Starts& s) { set_next(file, s[1], s[1]); }, 1},
        {"next_pos past the end",
         [](File& file, const Starts& s) {
             set_next(file, s[1], static_cast<std::int32_t>(file.size()) + 2);
         },
         1},
        {"negative next_pos", [](File& file, const Starts& s) { set_next(file, s[1], -5); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto starts = append_all(
            dir, {named_airport("A", "A"), named_airport("B", "B"), named_airport("C", "C")});
        auto file = database_bytes(dir);
        c.damage(file, starts);
        write_database(dir, file);
        const AirportList list = read_airport_list(dir.str());
        EXPECT_TRUE(list.damaged);
        EXPECT_EQ(positions(list.heads),
                  std::vector<std::int32_t>(starts.begin(), starts.begin() + c.listed));
        // The record that cannot be stepped over cannot be loaded either.
        EXPECT_FALSE(load_airport(dir.str(), starts[c.listed]).has_value());
        EXPECT_TRUE(load_airport(dir.str(), starts[0]).has_value());
    }
}

// Heads that overlap, each next_pos pointing 8 bytes on, inside the head it belongs to: no writer
// makes them, and following them would list far more text than the file holds (a file of under a
// megabyte with 64 KB names exhausts memory).
TEST(AirportDatabaseWalk, NextPosInsideItsOwnHeadEndsTheWalk) {
    TempFolder dir;
    append_all(dir, {named_airport("A", "A")});
    std::vector<std::uint8_t> file = database_bytes(dir);
    const auto base = static_cast<std::uint32_t>(file.size());
    // Cycle c of 8 bytes: a name count of 8 and an empty ICAO count, read by the head starting
    // there, then the next_pos that the head one cycle earlier reads behind its 8-byte name.
    constexpr std::uint32_t heads = 4;
    for (std::uint32_t c = 0; c <= heads; ++c) {
        const std::uint32_t next_pos = c == heads ? base + 8 * (heads + 1) + 1 : base + 8 * c + 1;
        Bytes cycle;
        cycle.u16(8).u16(0).u32(next_pos);
        file.insert(file.end(), cycle.b.begin(), cycle.b.end());
    }
    write_database(dir, file);
    const AirportList list = read_airport_list(dir.str());
    EXPECT_TRUE(list.damaged);
    EXPECT_EQ(positions(list.heads), std::vector<std::int32_t>{1});
}

TEST(AirportDatabaseWalk, LoadOutsideTheFileGivesNothing) {
    TempFolder dir;
    const auto starts = append_all(dir, {named_airport("A", "A")});
    const auto length = static_cast<std::int32_t>(database_bytes(dir).size());
    for (const std::int32_t position : {0, -1, length + 1, length + 1000, INT32_MAX, 2}) {
        SCOPED_TRACE(position);
        EXPECT_FALSE(load_airport(dir.str(), position).has_value());
    }
}

TEST(AirportDatabaseFind, LastExactMatchWins) {
    TempFolder dir;
    append_all(dir,
               {named_airport("KBFI", "Boeing Field", 1), named_airport("KSEA", "Seattle", 2),
                named_airport("KBFI", "Boeing Field", 3), named_airport("KSEA ", "Seattle", 4)});
    EXPECT_EQ(find_airport(dir.str(), "KBFI - Boeing Field")->latitude, 3);
    EXPECT_EQ(find_airport(dir.str(), "KSEA - Seattle")->latitude, 2);
    EXPECT_FALSE(find_airport(dir.str(), "ksea - seattle").has_value());
    EXPECT_FALSE(find_airport(dir.str(), "KSEA -  Seattle").has_value());

    const FoundAirports both = find_airports(dir.str(), "KSEA - Seattle", "KBFI - Boeing Field");
    EXPECT_EQ(both.departure->latitude, 2);
    EXPECT_EQ(both.destination->latitude, 3);
    const FoundAirports same =
        find_airports(dir.str(), "KBFI - Boeing Field", "KBFI - Boeing Field");
    EXPECT_EQ(same.departure, same.destination);
    EXPECT_EQ(same.departure->latitude, 3);
    const FoundAirports none = find_airports(dir.str(), "KBFI - Boeing Field", "nothing");
    EXPECT_TRUE(none.departure.has_value());
    EXPECT_FALSE(none.destination.has_value());
}

TEST(AirportDatabaseAppend, FolderThatCannotHoldTheFileWritesNothing) {
    TempFolder dir;
    AirportRecord r = named_airport("A", "A");
    EXPECT_FALSE(append_airport((dir.path() / "missing").string(), r));
    EXPECT_EQ(r.next_pos, 0);
    EXPECT_FALSE(dir.exists("missing"));
}

// Each record written takes its size from the room left; one that does not fit is neither written
// nor a failure of the file.
TEST(AirportDatabaseAppend, ARecordBeyondTheRoomLeftIsNotWritten) {
    TempFolder dir;
    DatabaseAppender database((dir.path() / std::string(database_file_name)).string());
    std::uint64_t room = UINT64_MAX;
    AirportRecord first = named_airport("AAAA", "Alpha");
    AirportRecord second = first;
    ASSERT_EQ(append_airport_to(database, first, room), Appended::Yes);
    const auto size = static_cast<std::uint64_t>(first.next_pos - 1);
    EXPECT_EQ(room, UINT64_MAX - size);

    room = size - 1;
    EXPECT_EQ(append_airport_to(database, second, room), Appended::TooLarge);
    EXPECT_EQ(room, size - 1);
    EXPECT_EQ(second.next_pos, 0);
    room = size;
    EXPECT_EQ(append_airport_to(database, second, room), Appended::Yes);
    EXPECT_EQ(room, 0u);
    EXPECT_FALSE(database.failed());
    ASSERT_TRUE(database.close());
    EXPECT_EQ(list_airports(dir.str()).size(), 2u);
}

// A short write is made by a file size limit, which only POSIX has.
#ifndef _WIN32
using testing::FileSizeLimit;

TEST(AirportDatabaseAppend, ShortWriteLeavesTheFileAsItWas) {
    TempFolder dir;
    append_all(dir, {named_airport("AAAA", "Alpha")});
    const auto before = database_bytes(dir);
    AirportRecord big = named_airport("BIG", std::string(3000, 'n'));
    {
        // Room for part of the record only: the write comes up short.
        FileSizeLimit limit(before.size() + 100);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(append_airport(dir.str(), big));
    }
    EXPECT_EQ(big.next_pos, 0);
    EXPECT_EQ(database_bytes(dir), before);
    EXPECT_EQ(list_airports(dir.str()).size(), 1u);
    // The file takes the record once there is room again.
    ASSERT_TRUE(append_airport(dir.str(), big));
    EXPECT_EQ(list_airports(dir.str()).size(), 2u);
    EXPECT_EQ(load_airport(dir.str(), static_cast<std::int32_t>(before.size()) + 1), big);
}

// The scan's way: one file held open for every record, the records written a buffer at a time and
// always whole. A write that comes up short cuts the file back to the records written before it,
// and the run has failed for good.
TEST(AirportDatabaseAppend, ShortWriteIntoTheHeldFileLeavesItAsItWas) {
    TempFolder dir;
    DatabaseAppender database((dir.path() / std::string(database_file_name)).string());
    std::uint64_t room = UINT64_MAX;
    std::vector<std::int32_t> ends;
    // Records until the first buffer has gone out.
    while (database_bytes(dir).empty()) {
        AirportRecord r = named_airport("A" + std::to_string(ends.size()), std::string(5000, 'a'));
        ASSERT_EQ(append_airport_to(database, r, room), Appended::Yes);
        ends.push_back(r.next_pos);
    }
    const auto before = database_bytes(dir);
    EXPECT_LE(before.size(), DatabaseAppender::buffer_bytes);
    EXPECT_TRUE(std::ranges::find(ends, static_cast<std::int32_t>(before.size()) + 1) != ends.end())
        << "only whole records are written";
    {
        FileSizeLimit limit(before.size() + 100);
        ASSERT_TRUE(limit.ok());
        Appended appended = Appended::Yes;
        for (int i = 0; appended == Appended::Yes && i < 1000; ++i) {
            AirportRecord r = named_airport("B", std::string(5000, 'b'));
            appended = append_airport_to(database, r, room);
        }
        EXPECT_EQ(appended, Appended::Failed);
    }
    EXPECT_EQ(database_bytes(dir), before);
    EXPECT_TRUE(database.failed());
    AirportRecord late = named_airport("LATE", "Late");
    EXPECT_EQ(append_airport_to(database, late, room), Appended::Failed);
    EXPECT_FALSE(database.close());
    EXPECT_EQ(database_bytes(dir), before);
}

// Written behind, a buffer that comes up short is learnt at a later buffer's turn: that append
// fails, the file is cut back to the buffers written before it, whole records, and the run stays
// failed.
TEST(AirportDatabaseAppend, AShortWriteBehindCutsTheFileBackToWholeRecords) {
    TempFolder dir;
    DatabaseAppender database((dir.path() / std::string(database_file_name)).string());
    database.write_behind();
    std::uint64_t room = UINT64_MAX;
    std::vector<std::int32_t> ends;
    {
        // The first buffer fits, the second comes up short.
        FileSizeLimit limit(DatabaseAppender::buffer_bytes * 3 / 2);
        ASSERT_TRUE(limit.ok());
        Appended appended = Appended::Yes;
        for (int i = 0; appended == Appended::Yes && i < 2000; ++i) {
            AirportRecord r = named_airport("A" + std::to_string(i), std::string(5000, 'a'));
            appended = append_airport_to(database, r, room);
            ends.push_back(r.next_pos);
        }
        EXPECT_EQ(appended, Appended::Failed);
    }
    const auto kept = database_bytes(dir);
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), DatabaseAppender::buffer_bytes);
    const auto whole = std::ranges::find(ends, static_cast<std::int32_t>(kept.size()) + 1);
    ASSERT_TRUE(whole != ends.end()) << "only whole records are kept";
    EXPECT_EQ(list_airports(dir.str()).size(), static_cast<std::size_t>(whole - ends.begin()) + 1);
    EXPECT_TRUE(database.failed());
    AirportRecord late = named_airport("LATE", "Late");
    EXPECT_EQ(append_airport_to(database, late, room), Appended::Failed);
    EXPECT_FALSE(database.close());
    EXPECT_EQ(database_bytes(dir), kept);
}

// The disk's room set aside ahead of the writes is given back once the file is whole, whether it is
// closed or put in place: the database takes the room of its bytes, not of what was set aside.
TEST(AirportDatabaseAppend, TheRoomSetAsideAheadIsGivenBackAtTheEnd) {
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "put in place" : "closed");
        TempFolder dir;
        const std::filesystem::path partial = dir.path() / "partial.tmp";
        DatabaseAppender database(partial.string());
        database.write_behind();
        std::uint64_t room = UINT64_MAX;
        for (int i = 0; i < 300; ++i) {
            AirportRecord r = named_airport("A" + std::to_string(i), std::string(5000, 'a'));
            ASSERT_EQ(append_airport_to(database, r, room), Appended::Yes);
        }
        const std::filesystem::path file =
            placed ? dir.path() / std::string(database_file_name) : partial;
        ASSERT_TRUE(placed ? database.put_in_place(file.string()) : database.close());
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        ASSERT_GT(info.st_size, 1 << 20);
        // In blocks of 512 bytes, the last of the file's own ones partly filled.
        EXPECT_LE(static_cast<std::int64_t>(info.st_blocks) * 512, info.st_size + (64 << 10));
    }
}

#endif

// Buffers written behind land where the ones written in turn do: the file is the same byte for
// byte, the last one included once the close has waited for it.
TEST(AirportDatabaseAppend, WritingBehindGivesTheSameFile) {
    auto write = [](const TempFolder& dir, bool behind) {
        DatabaseAppender database((dir.path() / std::string(database_file_name)).string());
        if (behind) {
            database.write_behind();
        }
        std::uint64_t room = UINT64_MAX;
        for (int i = 0; i < 700; ++i) {
            AirportRecord r = named_airport("A" + std::to_string(i), std::string(5000 + i, 'a'));
            EXPECT_EQ(append_airport_to(database, r, room), Appended::Yes);
        }
        EXPECT_TRUE(database.close());
        return database_bytes(dir);
    };
    TempFolder in_turn;
    TempFolder behind;
    const auto expected = write(in_turn, false);
    ASSERT_GT(expected.size(), 3 * DatabaseAppender::buffer_bytes);
    EXPECT_TRUE(write(behind, true) == expected);
    EXPECT_EQ(list_airports(behind.str()).size(), 700u);
}

// Gathered records reach the file at the close, behind what it held, in the order appended.
TEST(AirportDatabaseAppend, GatheredRecordsAreWrittenAtTheClose) {
    TempFolder dir;
    append_all(dir, {named_airport("AAAA", "Alpha")});
    const auto before = database_bytes(dir);
    DatabaseAppender database((dir.path() / std::string(database_file_name)).string());
    std::uint64_t room = UINT64_MAX;
    AirportRecord bravo = named_airport("BBBB", "Bravo");
    AirportRecord charlie = named_airport("CCCC", "Charlie");
    ASSERT_EQ(append_airport_to(database, bravo, room), Appended::Yes);
    ASSERT_EQ(append_airport_to(database, charlie, room), Appended::Yes);
    EXPECT_EQ(database_bytes(dir), before);
    ASSERT_TRUE(database.close());
    EXPECT_FALSE(database.failed());
    const auto heads = list_airports(dir.str());
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[1].position, static_cast<std::int32_t>(before.size()) + 1);
    EXPECT_EQ(load_airport(dir.str(), heads[1].position), bravo);
    EXPECT_EQ(load_airport(dir.str(), bravo.next_pos), charlie);
}

} // namespace
} // namespace velquist::airportdb
