// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_image.h"
#include "chart/chart_save_image.h"
#include "chart/chart_text.h"
#include "platform/paths.h"
#include "support/chart_fixture.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

namespace fs = std::filesystem;
using testing::AirportBuilder;

// Checks that saving a chart picture leaves a single 800 by 600 JPEG in the chosen folder whatever
// the airport is called, that a second save replaces the first, and that a failed write is
// reported. The fixture holds one view, one set of options and one grid. Both save() and
// expected_jpeg() draw from them, so the bytes on disk can be compared with a picture rendered
// directly. The tests work in temporary folders and list them with entries_of(), which shows what
// really landed there and not just what the returned path says.
std::vector<fs::path> entries_of(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    return entries;
}

class ChartSaveImageTest : public ::testing::Test {
protected:
    // Takes the name first and the identifier second, while the builder's named() wants them the
    // other way round. The tower frequency is set after building so that a test can clear or
    // change it and get a different record.
    static airportdb::AirportRecord airport_named(std::string name, std::string icao) {
        airportdb::AirportRecord a =
            AirportBuilder()
                .named(std::move(icao), std::move(name))
                .runway(testing::runway("09", "27", 47.002, 7.992, 47.002, 8.008, 92, 272))
                .build();
        a.freq_tower = "118.1";
        return a;
    }

    SavedChartImage save(const airportdb::AirportRecord& airport, const std::string& folder) const {
        return save_chart_image(view, airport, options, settings::ChartStyle::Classic, grid,
                                QApplication::font(), folder);
    }

    // The picture of the view's box on 800 x 600 pixels, as the window's renderer draws it.
    std::vector<std::uint8_t> expected_jpeg(const airportdb::AirportRecord& airport) const {
        // Works on a copy, so the fixture's view keeps its own pixel size and save() has to arrive
        // at 800 x 600 by itself.
        ChartView picture = view;
        picture.view_width_px = 800;
        picture.view_height_px = 600;
        return *encode_image(render_chart_image(picture, airport, options,
                                                settings::ChartStyle::Classic, grid,
                                                QApplication::font()),
                             "jpg");
    }

    ChartView view = testing::square_view(40);
    settings::DisplayOptions options = testing::all_options();
    geo::MagVarGrid grid;
};

TEST_F(ChartSaveImageTest, EveryNameLandsInTheFolderAsThe800By600JpegOfTheBox) {
    airportdb::AirportRecord no_frequencies = airport_named("Quiet Field", "QUIE");
    no_frequencies.freq_tower.clear();
    const struct {
        const char* name;
        airportdb::AirportRecord airport;
    } cases[] = {
        {"plain", airport_named("Seattle-Tacoma Intl", "KSEA")},
        {"climbing out", airport_named("../../../tmp/x", "../..")},
        {"separators and a drive", airport_named("C:\\Windows\\System32/x", "K/\\:")},
        {"control characters", airport_named("Tab\tNew\nLine\x7f", "\x01\x1f")},
        {"only dots", airport_named("..", ".")},
        {"empty", airport_named("", "")},
        {"longer than a file name may be", airport_named(std::string(400, 'N'), "KLNG")},
        {"Windows-1252 letters", airport_named("Z\xfcrich-Kloten", "LSZH")},
        {"all frequencies empty", no_frequencies},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the count of one entry below cannot be upset by the file
        // of an earlier case.
        testing::TempFolder folder;
        const SavedChartImage saved = save(c.airport, folder.str());
        EXPECT_TRUE(saved.written);
        EXPECT_EQ(saved.path, platform::join_path(folder.str(), chart_image_file_name(c.airport)));
        const std::vector<fs::path> entries = entries_of(folder.path());
        // Stops the test here if nothing was written, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(entries.size(), 1u);
        // The returned path is compared with the directory's entry only after resolve_path(),
        // since names such as "Z\xfcrich" hold Windows-1252 bytes that need not be the bytes on
        // disk.
        EXPECT_EQ(entries.front(), platform::resolve_path(saved.path));
        EXPECT_TRUE(fs::is_regular_file(entries.front()));
        EXPECT_LE(entries.front().filename().string().size(), 255u);
        const std::vector<std::uint8_t> bytes = folder.read(entries.front().filename().string());
        ASSERT_GE(bytes.size(), 2u);
        // A JPEG stream starts with the marker FF D8, so this tells a real JPEG from another
        // format under a .jpg name.
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
        EXPECT_EQ(QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPG").size(),
                  QSize(800, 600));
        EXPECT_EQ(bytes, expected_jpeg(c.airport));
        EXPECT_EQ(save_confirmation_message(saved), "The chart picture \"" + saved.file_name +
                                                        "\" was saved in the folder \"" +
                                                        folder.str() + "\".");
    }
}

TEST_F(ChartSaveImageTest, SavingAgainOverwritesTheFile) {
    testing::TempFolder folder;
    const airportdb::AirportRecord first = airport_named("Twice Field", "KTWO");
    airportdb::AirportRecord second = first;
    second.freq_tower = "119.9";
    ASSERT_TRUE(save(first, folder.str()).written);
    const SavedChartImage saved = save(second, folder.str());
    EXPECT_TRUE(saved.written);
    ASSERT_EQ(entries_of(folder.path()).size(), 1u);
    // Without a visible difference between the two pictures, the next check would also pass if the
    // second save had left the first file in place.
    EXPECT_NE(expected_jpeg(first), expected_jpeg(second));
    EXPECT_EQ(folder.read(platform::resolve_path(saved.path).filename().string()),
              expected_jpeg(second));
}

TEST_F(ChartSaveImageTest, AFileThatCannotBeWrittenIsReportedWithItsNameAndFolder) {
    const airportdb::AirportRecord airport = airport_named("Locked Field", "KLCK");
    const std::string file_name = chart_image_file_name(airport);
    testing::TempFolder folder;
    // Root may write anywhere, so the folder must be missing or the name taken by a folder.
    folder.make_folder("taken/" + file_name);
    const struct {
        const char* name;
        std::string folder;
    } cases[] = {
        {"a folder that does not exist", (folder.path() / "missing").string()},
        {"a folder where the file should be", (folder.path() / "taken").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedChartImage saved = save(airport, c.folder);
        EXPECT_FALSE(saved.written);
        EXPECT_EQ(save_failure_message(saved), "The chart picture \"" + file_name +
                                                   "\" could not be written in the folder \"" +
                                                   c.folder + "\".");
    }
    // A failed save must leave the disk as it was: the missing folder is not created on the way,
    // and the folder holding the file's name is not replaced.
    EXPECT_FALSE(fs::exists(folder.path() / "missing"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "taken" / file_name));
}

} // namespace
} // namespace velquist::chart
