// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_text.h"
#include "platform/native_files.h"
#include "support/airport_records.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

using testing::named_airport;
// Pins the chart's texts: the seven frequency lines and the file name made from an airport's name
// and identifier. The name cases show a rule in two parts, first replacing characters that could
// form a path, then shortening the airport's name so that the identifier and extension still fit.
// Expected values are whole strings, so a change of spacing or order fails here.
TEST(ChartText, FrequencyLinesInTheirOrderAlsoWhenEmpty) {
    const airportdb::AirportRecord full = testing::seattle_with_frequencies();
    EXPECT_EQ(frequency_lines(full),
              (std::array<std::string, 7>{"Clearance Freq: 128.0 Mhz", "Ground Freq: 121.7 Mhz",
                                          "Tower Freq: 119.9 Mhz", "Departure Freq: 120.4 Mhz",
                                          "Approach Freq: 119.2 Mhz", "Center Freq: 125.6 Mhz",
                                          "ATIS Freq: 118.0 Mhz"}));
    // An empty frequency keeps its line, which leaves two spaces before "Mhz".
    EXPECT_EQ(
        frequency_lines(named_airport("", "")),
        (std::array<std::string, 7>{"Clearance Freq:  Mhz", "Ground Freq:  Mhz", "Tower Freq:  Mhz",
                                    "Departure Freq:  Mhz", "Approach Freq:  Mhz",
                                    "Center Freq:  Mhz", "ATIS Freq:  Mhz"}));
}

TEST(ChartText, AnAirportsNameCannotSteerThePicturesPath) {
    struct Case {
        const char* name;
        std::string airport;
        std::string icao;
        std::string file;
    };
    // Replacement is one underscore for one character, and a dot is replaced just at the start:
    // "../../etc/passwd" becomes "_._.._etc_passwd", while the identifier ".." stays, as it
    // follows the bracket.
    const Case cases[] = {
        {"plain", "Seattle Tacoma Intl", "KSEA", "Seattle Tacoma Intl  (KSEA).jpg"},
        {"Windows-1252 kept", "Z\xFCrich", "LSZH", "Z\xFCrich  (LSZH).jpg"},
        {"parent folder", "../../etc/passwd", "KSEA", "_._.._etc_passwd  (KSEA).jpg"},
        {"a hidden file", ".hidden", "KSEA", "_hidden  (KSEA).jpg"},
        {"backslashes and a drive", "C:\\Windows\\x", "KSEA", "C__Windows_x  (KSEA).jpg"},
        {"identifier with a separator", "Field", "K/..", "Field  (K_..).jpg"},
        {"control characters", "A\nB\tC\x7F", "KSEA", "A_B_C_  (KSEA).jpg"},
        {"characters Windows refuses", "a*b?c\"d<e>f|g", "KSEA", "a_b_c_d_e_f_g  (KSEA).jpg"},
        {"empty", "", "", "  ().jpg"},
        {"dots only", "..", "..", "_.  (..).jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chart_image_file_name(named_airport(c.icao, c.airport)), c.file);
    }
}

// Two long names that differ only in their identifiers keep two pictures.
TEST(ChartText, ALongNameIsCutToWhatAFileSystemTakesBeforeItsIdentifier) {
    // The tail "  (KSEA).jpg" takes 12 bytes, so 243 of the 400 letters remain: 243 + 12 = 255.
    const std::string file = chart_image_file_name(named_airport("KSEA", std::string(400, 'x')));
    EXPECT_EQ(file.size(), 255u);
    EXPECT_EQ(file.substr(243), "  (KSEA).jpg");
    EXPECT_NE(chart_image_file_name(named_airport("KBFI", std::string(400, 'x'))), file);
    // An identifier too long by itself uses up all the room: nothing of "Name" is left and the
    // file starts with the two spaces and the bracket.
    const std::string huge = chart_image_file_name(named_airport(std::string(400, 'I'), "Name"));
    EXPECT_EQ(huge.size(), 255u);
    EXPECT_EQ(huge.substr(0, 5), "  (II");
}

TEST(ChartText, ANameOfAccentedLettersIsCutToWhatTheFileSystemStores) {
    const std::string file = chart_image_file_name(named_airport("KSEA", std::string(400, '\xE9')));
    // The limit counts the stored form. In UTF-8 this letter takes two bytes, so beside the
    // 12-byte tail at most 121 of them fit: 2 * 121 + 12 = 254.
    EXPECT_LE(platform::native_path(file).native().size(), 255u);
    EXPECT_EQ(file.substr(file.size() - 4), ".jpg");
    // The first other character is where the tail starts, so the cut left no half letter or stray
    // byte before it.
    EXPECT_EQ(file.find_first_not_of('\xE9'), file.size() - 12);
    EXPECT_EQ(file.substr(file.size() - 12), "  (KSEA).jpg");
}

} // namespace
} // namespace velquist::chart
