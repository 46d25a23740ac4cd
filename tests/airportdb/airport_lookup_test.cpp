// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_lookup.h"
#include "support/airport_records.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace velquist::airportdb {
namespace {

// Checks airport lookup at two levels. The table-driven tests hand made-up heads or a single line
// straight to the matching functions, while the fixture appends three records to a database in a
// temporary folder, lists them once and then asks for a departure and a destination by line. Each
// fixture record carries its own latitude, so the latitude that comes back tells which of two
// records with the same line was loaded. The listed heads stay as they were when a test later
// alters the database file, which is how stale and damaged files are tried.
TEST(AirportLookup, TypedTextStandsForTheFirstMatchingLine) {
    const std::vector<AirportHead> heads = {
        {"Seattle Tacoma Intl", "KSEA", 1},
        {"Keflavik", "BIKF", 200},
        {"Seattle Tacoma Intl", "KSEA", 400},
        {"KSEA", "KBFI", 600}, // a name that looks like another airport's ICAO
        {"Caf\xE9", "LF\xC9X", 800},
    };
    const struct {
        const char* typed;
        // An index into heads, not a position in the file: "KBFI - KSEA" gives 3 although that
        // head's position is 600.
        std::optional<std::size_t> line;
    } cases[] = {
        {"KSEA", 0},           {"ksea", 0},
        {"  bIkF ", 1},        {"KSEA - Seattle Tacoma Intl", 0},
        {"KBFI - KSEA", 3},    {"kbfi - ksea", std::nullopt}, // a whole line is matched as written
        {"lf\xE9x", 4},                                       // Windows-1252 letters fold too
        {"KSE", std::nullopt}, {"Keflavik", std::nullopt},
        {"", std::nullopt},    {"   ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(find_typed_airport(heads, c.typed), c.line);
    }
    EXPECT_EQ(first_with_icao(heads, "kbfi"), 3u);
    // Only the code is compared here, so a whole line finds nothing although find_typed_airport
    // accepts it.
    EXPECT_EQ(first_with_icao(heads, "KBFI - KSEA"), std::nullopt);
    EXPECT_EQ(first_with_icao({}, "KSEA"), std::nullopt);
}

TEST(CompletesLine, MatchesTheIcaoAndWordStartsIgnoringCase) {
    // A match starts at a word but may run on past its end, as "tacoma i" does. Blanks around the
    // typed text, the \xA0 and the tab included, are dropped before matching, and text with
    // nothing left completes no line.
    const std::string line = "KSEA - Seattle Tacoma Intl";
    const struct {
        const char* typed;
        bool completes;
    } cases[] = {
        {"ks", true},       {"KSEA", true},      {"ksea - sea", true}, {"seat", true},
        {"tacoma i", true}, {"INTL", true},      {"sea", true},        {"eattle", false},
        {"SEA ", true},     {"", false},         {"  ", false},        {"- ", false},
        {"koma", false},    {"\xA0sea\t", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(completes_line(c.typed, line), c.completes);
    }
    // Windows-1252 letters beyond ASCII match in either case.
    EXPECT_TRUE(completes_line("z\xFCr", "LSZH - Z\xDCRICH"));
    EXPECT_TRUE(completes_line("\xC9VR", "LFFE - \xE9vry"));
    // Folding covers case only: a plain u does not stand for the accented one.
    EXPECT_FALSE(completes_line("zur", "LSZH - Z\xFCrich"));
}

using testing::named_airport;
using testing::TempFolder;

class ListedAirportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (AirportRecord r :
             {named_airport("KSEA", "Seattle", 1), named_airport("BIKF", "Keflavik", 2),
              named_airport("KSEA", "Seattle", 3)}) {
            ASSERT_TRUE(append_airport(dir.str(), r));
        }
        heads = list_airports(dir.str());
        // A fatal failure here keeps the test body from running, so heads[2] can be read without a
        // further check.
        ASSERT_EQ(heads.size(), 3u);
    }
    std::filesystem::path database() const { return dir.path() / std::string(database_file_name); }

    TempFolder dir;
    std::vector<AirportHead> heads;
};

TEST_F(ListedAirportsTest, TheLastListedLineWins) {
    EXPECT_EQ(last_with_line(heads, "KSEA - Seattle"), heads[2].position);
    EXPECT_EQ(last_with_line(heads, "BIKF - Keflavik"), heads[1].position);
    // The line is compared with its case, and 0 is the answer for no match.
    EXPECT_EQ(last_with_line(heads, "ksea - seattle"), 0);
    const FoundAirports found =
        find_listed_airports(dir.str(), heads, "KSEA - Seattle", "BIKF - Keflavik");
    ASSERT_TRUE(found.departure && found.destination);
    EXPECT_EQ(found.departure->latitude, 3);
    EXPECT_EQ(found.destination->latitude, 2);
}

// The first record's next_pos cut to 0 ends every walk there; the records behind it still load at
// the positions the list gave, so no walk is made.
TEST_F(ListedAirportsTest, TheListedPositionsAreLoadedWithoutAWalk) {
    {
        // Opening for both reading and writing keeps the file's content; writing alone would empty
        // it. The inner scope closes the stream, so the change is on disk before the lookups.
        std::fstream file(database(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(2 + 7 + 2 + 4);
        file.write("\0\0\0\0", 4);
    }
    // BIKF is the second record, so its absence proves that the walk really is cut short.
    EXPECT_FALSE(find_airports(dir.str(), "KSEA - Seattle", "BIKF - Keflavik").destination);
    const FoundAirports found =
        find_listed_airports(dir.str(), heads, "KSEA - Seattle", "BIKF - Keflavik");
    ASSERT_TRUE(found.departure && found.destination);
    EXPECT_EQ(found.departure->latitude, 3);
    EXPECT_EQ(found.destination->latitude, 2);
}

// A database written anew since it was listed holds other records at the listed positions: the
// lines are then found by a walk, as if nothing had been listed.
TEST_F(ListedAirportsTest, ADatabaseChangedSinceTheListIsWalked) {
    // Without the removal the new records would be added behind the three old ones.
    std::filesystem::remove(database());
    for (AirportRecord r :
         {named_airport("BIKF", "Keflavik", 20), named_airport("KSEA", "Seattle", 30)}) {
        ASSERT_TRUE(append_airport(dir.str(), r));
    }
    const FoundAirports found =
        find_listed_airports(dir.str(), heads, "KSEA - Seattle", "BIKF - Keflavik");
    ASSERT_TRUE(found.departure && found.destination);
    EXPECT_EQ(found.departure->latitude, 30);
    EXPECT_EQ(found.destination->latitude, 20);
}

} // namespace
} // namespace velquist::airportdb
