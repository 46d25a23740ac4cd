// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/preferences.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace velquist::settings {
namespace {

using testing::TempFolder;

// Pins down how the settings text is decoded, saved and replaced. Decoding is tried on plain
// strings, while loading and saving go through a file named velquist.ini in a temporary folder.
// Input that cannot be used is expected to give the defaults instead of an error. The saving tests
// look at the raw bytes of the file, since loading a saved file back would not reveal a changed
// layout or a lost foreign key.
TEST(PreferencesFile, ReadsWhatQtWritesAndShrugsOffTheRest) {
    struct Case {
        const char* name;
        std::string text;
        ChartStyle style;
    };
    // The binary text is built with an explicit length because its first byte is zero, and a
    // string made from the bare literal would end there.
    const Case cases[] = {
        {"nothing", "", ChartStyle::Clear},
        {"as Qt writes it", "[General]\nchart_style=classic\n", ChartStyle::Classic},
        {"outside any section", "chart_style=classic", ChartStyle::Classic},
        {"CRLF, blanks and letter case", "[General]\r\n  chart_style = Classic \r\n",
         ChartStyle::Classic},
        {"quoted", "[General]\nchart_style=\"classic\"\n", ChartStyle::Classic},
        {"last of two wins", "[General]\nchart_style=classic\nchart_style=clear\n",
         ChartStyle::Clear},
        {"another section", "[Chart]\nchart_style=classic\n", ChartStyle::Clear},
        {"comment", "[General]\n;chart_style=classic\n", ChartStyle::Clear},
        {"unknown value", "[General]\nchart_style=sepia\n", ChartStyle::Clear},
        {"no equals sign", "[General]\nchart_style classic\n", ChartStyle::Clear},
        {"unclosed section", "[General\nchart_style=classic\n", ChartStyle::Classic},
        {"binary", std::string("\0\xFF[\n=\n\x01=\x02\n[]\n", 12), ChartStyle::Clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_preferences(c.text).chart_style, c.style);
    }
}

TEST(PreferencesFile, SavesInQtsFormatKeepingKeysItDoesNotKnow) {
    TempFolder dir;
    // No file has been written yet, so a missing file must load as the defaults.
    EXPECT_EQ(load_preferences(dir.str()), Preferences{});
    EXPECT_EQ(Preferences{}.chart_style, ChartStyle::Clear);

    ASSERT_TRUE(save_preferences(dir.str(), {ChartStyle::Classic, true}));
    const std::vector<std::uint8_t> written = dir.read("velquist.ini");
    EXPECT_EQ(std::string(written.begin(), written.end()),
              "[General]\nchart_style=classic\nkeys_in_every_program=true\n");
    EXPECT_EQ(load_preferences(dir.str()), (Preferences{ChartStyle::Classic, true}));

    dir.write("velquist.ini", "[General]\nlater_key=true\nchart_style=classic\n\n[Other]\na=1\n");
    // The second setting is left out and so takes its default, false. The known key is changed
    // where it stands, the absent one is added behind the last key of its section, ahead of the
    // blank line, and [Other] stays as it was.
    ASSERT_TRUE(save_preferences(dir.str(), {ChartStyle::Clear}));
    const std::vector<std::uint8_t> kept = dir.read("velquist.ini");
    EXPECT_EQ(std::string(kept.begin(), kept.end()),
              "[General]\nlater_key=true\nchart_style=clear\nkeys_in_every_program=false\n\n"
              "[Other]\na=1\n");
}

TEST(PreferencesFile, ADamagedOrForeignFileGivesTheDefaultsAndIsReplacedWhole) {
    TempFolder dir;
    // The filler is 71680 bytes long. The line behind it would select Classic in a short file, as
    // the case outside any section shows, so Clear here comes from the length.
    dir.write("velquist.ini", std::string(70 * 1024, 'x') + "\nchart_style=classic\n");
    EXPECT_EQ(load_preferences(dir.str()).chart_style, ChartStyle::Clear);
    ASSERT_TRUE(save_preferences(dir.str(), {ChartStyle::Classic}));
    // The expected text is 58 bytes long, so a match in size shows that the filler was not carried
    // over as unknown content.
    EXPECT_EQ(dir.read("velquist.ini").size(),
              std::string("[General]\nchart_style=classic\nkeys_in_every_program=false\n").size());

    TempFolder blocked;
    // A folder that has the name of the file makes saving fail, and the failure must be reported
    // as false.
    blocked.make_folder("velquist.ini");
    EXPECT_FALSE(save_preferences(blocked.str(), {ChartStyle::Classic}));
    EXPECT_EQ(load_preferences(blocked.str()).chart_style, ChartStyle::Clear);
}

// Off unless the file says true: a key that is not ours to read leaves the keys gated.
TEST(PreferencesFile, KeysInEveryProgramAreOffUnlessTheFileSaysTrue) {
    const struct {
        const char* text;
        bool every_program;
    } cases[] = {
        {"", false},
        {"[General]\nkeys_in_every_program=true\n", true},
        {"[General]\nkeys_in_every_program=TRUE\n", true},
        {"[General]\nkeys_in_every_program=false\n", false},
        {"[General]\nkeys_in_every_program=1\n", false},
        {"[General]\nkeys_in_every_program=\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode_preferences(c.text).keys_in_every_program, c.every_program);
    }
}

} // namespace
} // namespace velquist::settings
