// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_database.h"
#include "cli_common/exit_codes.h"
#include "support/airport_records.h"
#include "support/temp_folder.h"
#include "velquist-db/dump_command.h"
#include "velquist-db/list_command.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <utility>

namespace velquist::tools {
namespace {

using airportdb::AirportRecord;
using testing::named_airport;
using testing::TempFolder;

// What a command printed on its two streams, and its exit code.
struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

// The command leaves the stream positioned after its last write, hence the rewind. Appending by
// the count read keeps NUL bytes, and the close means a stream can be read only once.
std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
    }
    std::fclose(f);
    return text;
}

// Gives the command two temporary files of its own, so a test can tell which stream a text went
// to. The command must not close them: contents() does that after it returns.
template <typename Command> CommandRun run(Command command) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = command(out, err);
    return {code, contents(out), contents(err)};
}

CommandRun list(const std::string& folder) {
    return run([&](std::FILE* out, std::FILE* err) { return run_list_command(folder, out, err); });
}

CommandRun dump(const std::string& folder, const std::string& key) {
    return run(
        [&](std::FILE* out, std::FILE* err) { return run_dump_command(folder, key, out, err); });
}

// Records land in the file in the order given, which the tests on damage and on the last match
// depend on. A failed ASSERT leaves only this helper; the calling test is marked failed but runs
// on.
void append(const TempFolder& dir, std::vector<AirportRecord> records) {
    for (auto& r : records) {
        ASSERT_TRUE(airportdb::append_airport(dir.str(), r));
    }
}

TEST(VelquistDb, MissingDatabaseIsAnErrorAndStaysMissing) {
    TempFolder dir;
    // All three commands run while the array is being filled, so the check after the loop that no
    // file appeared covers each of them.
    const std::pair<const char*, CommandRun> runs[] = {
        {"velquist-db list: ", list(dir.str())},
        {"velquist-db dump: ", dump(dir.str(), "")},
        {"velquist-db dump: ", dump(dir.str(), "KSEA")}};
    for (const auto& [who, r] : runs) {
        EXPECT_EQ(r.code, exit_no_database);
        EXPECT_EQ(r.out, "");
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the command's name.
        EXPECT_EQ(r.err.rfind(who, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("holds no world_airports.dat"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(dir.exists("world_airports.dat"));
}

TEST(VelquistDb, ListPrintsThePickersLinesAsUtf8) {
    TempFolder dir;
    // Names are stored one byte per character: 0xFC is u-umlaut, which must come out as the two
    // UTF-8 bytes C3 BC. The record without an ICAO code keeps its separator, and the lines follow
    // the file's order, not the alphabet.
    append(dir, {named_airport("LSZH", "Z\xFCrich", 1), named_airport("", "No Icao", 2),
                 named_airport("KSEA", "Seattle", 3)});
    const CommandRun r = list(dir.str());
    EXPECT_EQ(r.code, exit_ok);
    EXPECT_EQ(r.out, "LSZH - Z\xC3\xBCrich\n - No Icao\nKSEA - Seattle\n");
    EXPECT_EQ(r.err, "");
}

// One line per airport whatever its name holds, and nothing the terminal would obey.
TEST(VelquistDb, ListEscapesControlCharactersAsDumpDoes) {
    TempFolder dir;
    append(dir, {named_airport("KESC", "Red\x1B[31m\r\nFake\tline\x7F", 1)});
    const CommandRun r = list(dir.str());
    EXPECT_EQ(r.code, exit_ok);
    // Each doubled backslash is a real backslash in the output, so the only true line break is the
    // one that ends the record.
    EXPECT_EQ(r.out, "KESC - Red\\u001b[31m\\r\\nFake\\tline\\u007f\n");
    // The last escape has a single backslash, so the compiler makes it the DEL character itself:
    // dump is expected to hold that byte raw, where list spells it out as six characters.
    EXPECT_NE(dump(dir.str(), "KESC").out.find("Red\\u001b[31m\\r\\nFake\\tline\u007f"),
              std::string::npos)
        << dump(dir.str(), "KESC").out;
}

// Both commands must still give the records they could read, and report the damage through the
// exit code and the error stream.
TEST(VelquistDb, DamagedDatabaseListsWhatLiesBeforeTheDamage) {
    TempFolder dir;
    append(dir, {named_airport("AAAA", "A", 1), named_airport("BBBB", "B", 2)});
    auto bytes = dir.read("world_airports.dat");
    // Cutting three bytes off the end leaves the second record incomplete and the first untouched.
    bytes.resize(bytes.size() - 3);
    dir.write("world_airports.dat", bytes);
    const CommandRun listed = list(dir.str());
    EXPECT_EQ(listed.code, exit_damaged_database);
    EXPECT_EQ(listed.out, "AAAA - A\n");
    EXPECT_NE(listed.err.find("damaged after 1 record"), std::string::npos) << listed.err;
    const CommandRun dumped = dump(dir.str(), "");
    EXPECT_EQ(dumped.code, exit_damaged_database);
    // The array is still closed properly after the damage, so the output parses and holds the one
    // good record.
    EXPECT_EQ(nlohmann::json::parse(dumped.out).size(), 1u);
    // BBBB is the record that was cut: the answer is damage, not "no match", since the search
    // couldn't read to the end.
    EXPECT_EQ(dump(dir.str(), "BBBB").code, exit_damaged_database);
}

TEST(VelquistDb, DumpFindsByLineTextOrIcaoLastMatchWinning) {
    TempFolder dir;
    // Each record's latitude is its place in the file, so the latitude printed tells which of two
    // records with equal text was chosen.
    append(dir, {named_airport("KBFI", "Boeing Field", 1), named_airport("KSEA", "Seattle", 2),
                 named_airport("KBFI", "Boeing Field", 3), named_airport("XXXX", "KSEA", 4)});
    const struct {
        const char* key;
        double latitude;
    } cases[] = {
        {"KBFI - Boeing Field", 3},
        {"kbfi", 3},
        {"KSEA", 2},
        {"XXXX - KSEA", 4},
    };
    // The full line fits records 1 and 3, and the later one wins; "kbfi" shows that case is
    // ignored. "KSEA" gives record 2 although record 4 bears it as a name, because a name alone is
    // no key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const CommandRun r = dump(dir.str(), c.key);
        // Has to stop here on failure, since parsing an empty output would throw.
        ASSERT_EQ(r.code, exit_ok) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["latitude"], c.latitude);
    }
    const CommandRun none = dump(dir.str(), "EGLL");
    EXPECT_EQ(none.code, exit_no_match);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no record matches \"EGLL\""), std::string::npos);
}

TEST(VelquistDb, DumpShowsEveryFieldByItsOwnName) {
    TempFolder dir;
    AirportRecord r = named_airport("ZZCF", "Caf\xE9", 47.5);
    r.freq_tower = "118.3";
    // Neighbouring numbers all differ, so two fields printed under each other's names would show.
    // The empty second element is a spare that runway_count leaves out.
    r.runways = {true, 0, {{"9L", "27R", 1, 2, 3, 4, 5, 90, 270, 6000, 150, "110.3", ""}, {}}};
    r.runway_count = 1;
    r.parkings = {true, 0, {{"GATE A 5", 47.49, -122.31, 100}}};
    r.parking_count = 1;
    append(dir, {r});
    const CommandRun run_all = dump(dir.str(), "");
    ASSERT_EQ(run_all.code, exit_ok) << run_all.err;
    // ordered_json keeps the keys as printed; plain json would sort them, and the comparison of
    // their order below would mean nothing.
    const nlohmann::ordered_json all = nlohmann::ordered_json::parse(run_all.out);
    ASSERT_EQ(all.size(), 1u);
    const auto& j = all[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) {
        keys.push_back(key);
    }
    const std::vector<std::string> expected = {"name",
                                               "icao",
                                               "next_pos",
                                               "latitude",
                                               "longitude",
                                               "elevation_ft",
                                               "freq_clearance",
                                               "freq_ground",
                                               "freq_tower",
                                               "freq_departure",
                                               "freq_approach",
                                               "freq_center",
                                               "freq_atis",
                                               "runways",
                                               "runway_count",
                                               "taxi_points",
                                               "taxi_point_count",
                                               "parkings",
                                               "parking_count",
                                               "taxi_paths",
                                               "taxi_path_count"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(j["name"], "Caf\xC3\xA9");
    // Positions count from 1, so next_pos after the only record is the file size plus one: a file
    // of 100 bytes would give 101.
    EXPECT_EQ(j["next_pos"], dir.read("world_airports.dat").size() + 1);
    EXPECT_EQ(j["freq_tower"], "118.3");
    // The test never filled this layer, and it still appears under its key, as null.
    EXPECT_TRUE(j["taxi_points"].is_null());
    ASSERT_EQ(j["runways"].size(), 2u); // the spare element too
    const auto& runway = j["runways"][0];
    EXPECT_EQ(runway["designator"], "9L");
    EXPECT_EQ(runway["designator_recip"], "27R");
    EXPECT_EQ(runway["end1_lat"], 1);
    EXPECT_EQ(runway["end2_lon"], 4);
    EXPECT_EQ(runway["elevation_ft"], 5);
    EXPECT_EQ(runway["mag_heading_recip"], 270);
    EXPECT_EQ(runway["length_raw"], 6000);
    EXPECT_EQ(runway["ils_freq"], "110.3");
    EXPECT_EQ(j["parkings"][0]["label"], "GATE A 5");
    EXPECT_EQ(j["parkings"][0]["radius_ft"], 100);
    // One record alone is printed as the same object.
    EXPECT_EQ(nlohmann::ordered_json::parse(dump(dir.str(), "ZZCF").out), j);
}

} // namespace
} // namespace velquist::tools
