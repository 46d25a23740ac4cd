// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_lookup.h"

#include <gtest/gtest.h>

namespace velquist::airportdb {
namespace {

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
    EXPECT_EQ(first_with_icao(heads, "KBFI - KSEA"), std::nullopt);
    EXPECT_EQ(first_with_icao({}, "KSEA"), std::nullopt);
}

TEST(CompletesLine, MatchesTheIcaoAndWordStartsIgnoringCase) {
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
    EXPECT_FALSE(completes_line("zur", "LSZH - Z\xFCrich"));
}

} // namespace
} // namespace velquist::airportdb
