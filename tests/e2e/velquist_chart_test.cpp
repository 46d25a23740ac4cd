// SPDX-License-Identifier: GPL-3.0-or-later
// velquist-chart run as a user runs it, on the demo's database.
#include "airportdb/airport_database.h"
#include "chart/chart_image.h"
#include "chart/chart_view.h"
#include "e2e/run_tool.h"
#include "settings/settings_record.h"
#include "support/temp_folder.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace velquist {
namespace {

// Each test runs the chart program as a separate process and checks its exit status, its messages
// and the picture files it writes. SetUp first scans the demo simulator into a temporary folder of
// the test's own, and chart() passes that folder to the program ahead of the test's arguments. If
// the scan fails, the fatal assertion in SetUp keeps the test body from running. Pictures are
// written to the same folder, so the tests share no files.
class VelquistChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(testing::run_tool(VELQUIST_DB,
                                    {"scan", VELQUIST_DEMO_SIM, "--program-folder", folder.str()})
                      .status,
                  0);
    }
    testing::ToolRun chart(std::vector<std::string> args) {
        args.insert(args.begin(), {"--program-folder", folder.str()});
        return testing::run_tool(VELQUIST_CHART, args);
    }
    testing::TempFolder folder;
};

TEST_F(VelquistChartTest, ThePngIsWhatTheRendererDrawsForTheSameBoxInTheChosenStyle) {
    // The record is looked up by its full name, while the program is given only "ksea" in lower
    // case; both have to lead to the same airport for the pictures to agree.
    const auto record = airportdb::find_airport(folder.str(), "KSEA - Seattle Tacoma Intl");
    ASSERT_TRUE(record);
    chart::ChartView view;
    view.view_width_px = 640;
    view.view_height_px = 480;
    chart::whole_world_box(view, {record->latitude, record->longitude});
    // The body runs 39 times, for steps 1 to 39: the whole-world box counts as zoom 1, so the view
    // ends where --zoom 40 puts the program's.
    for (int step = 1; step < 40; ++step) {
        chart::Zoom_In(view);
    }
    const settings::DisplayOptions first_run_layers =
        settings::default_settings("", settings::SimulatorVersion::Fs2002).display;
    const struct {
        std::vector<std::string> style_args;
        settings::ChartStyle style;
    } cases[] = {
        {{}, settings::ChartStyle::Clear},
        {{"--style", "classic"}, settings::ChartStyle::Classic},
        {{"--style", "Clear"}, settings::ChartStyle::Clear},
    };
    std::vector<QImage> pictures;
    for (const auto& c : cases) {
        // All three rounds write the same file, so each run has to replace the picture before it.
        const std::string out = folder.str() + "/ksea.png";
        std::vector<std::string> args = {"ksea", "--zoom", "40", "--size", "640x480", "--out", out};
        args.insert(args.end(), c.style_args.begin(), c.style_args.end());
        const auto run = chart(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, out + "\n");
        const QImage written(QString::fromStdString(out));
        ASSERT_EQ(written.size(), QSize(640, 480));
        const QImage drawn = chart::render_chart_image(view, *record, first_run_layers, c.style, {},
                                                       QGuiApplication::font());
        // QImage's equality also compares the pixel format, so the loaded PNG is converted before
        // it is compared.
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), drawn);
        pictures.push_back(drawn);
    }
    // Without this, a style that changed nothing on either side would still pass the loop.
    EXPECT_NE(pictures[0], pictures[1]);
}

TEST_F(VelquistChartTest, APdfIsOnePageAndTheDefaultNameIsTheSavedPicturesName) {
    const auto pdf = chart({"KSEA", "--out", folder.str() + "/ksea.pdf", "--layers", "all"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const std::vector<std::uint8_t> bytes = folder.read("ksea.pdf");
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "%PDF");
    const auto info = testing::run_tool("/usr/bin/pdfinfo", {folder.str() + "/ksea.pdf"});
    // The newline after the 1 keeps a count such as 10 from matching.
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out << info.err;

    // After -c and the script, sh takes the folder as $0 and the program as $1. No --out is given,
    // so the picture lands in the current folder under its default name, and exec makes the status
    // the program's own.
    const auto jpeg = testing::run_tool(
        "/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" KBFI", folder.str(), VELQUIST_CHART});
    ASSERT_EQ(jpeg.status, 0) << jpeg.err;
    const QImage picture(
        QString::fromStdString(folder.str() + "/Boeing Field King Co Intl  (KBFI).jpg"));
    EXPECT_EQ(picture.size(), QSize(800, 600));
}

TEST_F(VelquistChartTest, FailuresHaveTheirExitCodes) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {"no such airport", {"ZZZZ", "--out", folder.str() + "/x.png"}, 5},
        {"size not WxH", {"KSEA", "--size", "800", "--out", folder.str() + "/x.png"}, 2},
        {"zoom beyond 55", {"KSEA", "--zoom", "56", "--out", folder.str() + "/x.png"}, 2},
        {"unknown layer", {"KSEA", "--layers", "ils,clouds"}, 2},
        {"unknown style", {"KSEA", "--style", "sepia"}, 2},
        {"not a picture", {"KSEA", "--out", folder.str() + "/x.bmp"}, 2},
        {"folder that cannot be written", {"KSEA", "--out", folder.str() + "/no/such/x.png"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chart(c.args).status, c.status);
    }
    // A folder without a database: said under the tool's own name.
    const testing::ToolRun no_database =
        testing::run_tool(VELQUIST_CHART, {"KSEA", "--program-folder", folder.str() + "/none"});
    // Status 3 sets a missing database apart from an airport that is not in the database, which
    // gives 5.
    EXPECT_EQ(no_database.status, 3);
    EXPECT_NE(no_database.err.find("velquist-chart: " + folder.str() + "/none holds no"),
              std::string::npos)
        << no_database.err;
    EXPECT_EQ(no_database.err.find("velquist-db"), std::string::npos) << no_database.err;
}

} // namespace
} // namespace velquist
