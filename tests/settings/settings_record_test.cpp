// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_record.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace velquist::settings {
namespace {

using testing::TempFolder;

// The bytes of a first-run settings file for "C:\Program Files\Microsoft Games\Fs2002", written
// out by hand from the file layout so that the writer is checked against an independent oracle.
std::vector<std::uint8_t> first_run_file_bytes() {
    // Strings are stored as a two-byte length, low byte first, then the characters without a
    // closing zero. The title has 13 characters.
    std::vector<std::uint8_t> b = {13, 0};
    for (char c : std::string("Velquist v3.0")) {
        b.push_back(static_cast<std::uint8_t>(c));
    }
    b.push_back(1); // setup_marker
    b.push_back(1); // fs_version
    // The path has 39 characters, so its length is the bytes 39 and 0.
    b.push_back(39);
    b.push_back(0);
    for (char c : std::string("C:\\Program Files\\Microsoft Games\\Fs2002")) {
        b.push_back(static_cast<std::uint8_t>(c));
    }
    // Appends four bytes, low byte first, whatever the byte order of the machine: 3150 is 0x0C4E
    // and becomes 4E 0C 00 00.
    auto i32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    // The two counts, airport_count and airspace_count, are zero before any scan.
    i32(0);
    i32(0);
    for (std::uint32_t key : {49u, 50u, 107u, 109u, 70u, 65u, 72u}) {
        i32(key);
    }
    // Each flag takes two bytes and true is stored as -1, so both bytes are FF; false is two zero
    // bytes.
    for (int flag = 0; flag < 10; ++flag) {
        const std::uint8_t v = flag == 6 ? 0 : 0xFF; // show_airspace is the one false flag
        b.push_back(v);
        b.push_back(v);
    }
    b.push_back(1); // altimeter_units
    // The chart position and size close the record, in the order top, left, height, width.
    for (std::uint32_t g : {3150u, 5655u, 4110u, 4185u}) {
        i32(g);
    }
    return b;
}

TEST(SettingsFile, FirstRunRecordHasTheExactLayout) {
    const auto record = default_settings("C:\\Program Files\\Microsoft Games\\Fs2002",
                                         settings::SimulatorVersion::Fs2002);
    const auto bytes = encode_settings(record);
    // The fixed fields take 79 bytes, and the 13 characters of the title and 39 of the path make
    // 131. The size is checked apart so that a missing or extra field shows up before the byte
    // comparison.
    EXPECT_EQ(bytes.size(), 131u);
    EXPECT_EQ(bytes, first_run_file_bytes());
    EXPECT_EQ(decode_settings(bytes), record);
}

TEST(SettingsFile, EveryFieldRoundTripsThroughTheFile) {
    TempFolder dir;
    // The values are picked to expose mix-ups: the keys all differ, neighbouring display flags
    // alternate, and some numbers are negative. The title has a byte above 0x7F and setup_marker
    // is above 127, so a sign slip in a single byte would show.
    const SettingsRecord r{
        .title = "T\xE9st",
        .setup_marker = 200,
        .fs_version = static_cast<SimulatorVersion>(3),
        .fs_path = "D:",
        .airport_count = 23456,
        .airspace_count = -7,
        .key_departure = 1,
        .key_destination = 2,
        .key_zoom_in = 3,
        .key_zoom_out = 4,
        .key_follow = 5,
        .key_pause = 6,
        .key_show_hide = 255,
        .display =
            {
                .follow_aircraft = -1,
                .show_ils = 0,
                .show_ils_freq = -1,
                .show_taxiways = 0,
                .show_taxiway_ids = -1,
                .show_gates = 0,
                .show_airspace = -1,
                .show_airport_name = 0,
                .show_runway_ids = -1,
                .show_runway_headings = 0,
                .altimeter_units = 0,
            },
        .chart_top = -100,
        .chart_left = 2,
        .chart_height = 99999,
        .chart_width = 12,
    };
    ASSERT_TRUE(create_settings(dir.str(), r));
    // 79 fixed bytes, 4 for the title and 2 for the path. create_settings takes the folder, while
    // load_settings below takes the full file path.
    EXPECT_EQ(dir.read("vlq_config.cfg").size(), 79u + 4u + 2u);
    EXPECT_EQ(load_settings(dir.str() + "\\vlq_config.cfg"), r);
}

TEST(SettingsFile, SaveWritesOnlyIntoAnExistingFileAndNeverTruncates) {
    TempFolder dir;
    auto record = default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    // Without a file the save must fail and must not create one; creating is left to
    // create_settings.
    EXPECT_FALSE(save_settings(dir.str(), record));
    EXPECT_FALSE(dir.exists("vlq_config.cfg"));

    const auto first = encode_settings(record);
    std::vector<std::uint8_t> longer = first;
    // Three bytes behind the record reveal a save that truncates: the file would shrink and the
    // last 0xCC would be lost.
    longer.insert(longer.end(), {0xAA, 0xBB, 0xCC});
    dir.write("vlq_config.cfg", longer);

    // Only numbers change, so the new record is as long as the old one and covers exactly the
    // bytes in front of the three extra ones.
    record.airport_count = 42;
    record.chart_top = 1;
    ASSERT_TRUE(save_settings(dir.str(), record));
    const auto on_disk = dir.read("vlq_config.cfg");
    ASSERT_EQ(on_disk.size(), longer.size());
    EXPECT_EQ(on_disk[on_disk.size() - 1], 0xCC);
    EXPECT_EQ(load_settings(dir.str() + "\\vlq_config.cfg"), record);
}

TEST(SettingsFile, ShortOrDamagedFilesCountAsAbsent) {
    const auto whole =
        encode_settings(default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Each entry breaks off at a different point. 0xFF 0x7F announces a title of 32767 characters
    // with one present. The last entry has an empty title and two single-byte fields, then a path
    // length of 65535 with one character behind it.
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte short", {whole.begin(), whole.end() - 1}},
        {"title length past the end", {0xFF, 0x7F, 'V'}},
        {"path length past the end", {0, 0, 1, 1, 0xFF, 0xFF, 'C'}},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bytes go through the decoder directly and through a file, so both ways must
        // refuse them.
        EXPECT_FALSE(decode_settings(c.bytes).has_value());
        dir.write("vlq_config.cfg", c.bytes);
        EXPECT_FALSE(load_settings(dir.str() + "\\vlq_config.cfg").has_value());
    }
    EXPECT_FALSE(load_settings(dir.str() + "\\missing.cfg").has_value());
}

TEST(SettingsFile, RecordsWithTheLongestStringsLoadAndBytesAfterTheRecordAreIgnored) {
    TempFolder dir;
    // 0xFFFF is the largest length the two-byte prefix can hold. With both strings that long the
    // record is 79 + 131070 = 131149 bytes, and a loader that reads less of the file would lose
    // its end.
    auto record = default_settings(std::string(0xFFFF, 'p'), settings::SimulatorVersion::Fs2002);
    record.title = std::string(0xFFFF, 't');
    // The width is the last field, so a value other than the default proves that the record was
    // read to its end.
    record.chart_width = 777;
    auto bytes = encode_settings(record);
    ASSERT_EQ(bytes.size(), 79u + 2u * 0xFFFFu);
    bytes.resize(bytes.size() + 100000, 0xEE);
    dir.write("vlq_config.cfg", bytes);
    EXPECT_EQ(load_settings(dir.str() + "\\vlq_config.cfg"), record);
}

} // namespace
} // namespace velquist::settings
