// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's File menu: the picture saved into the program folder, and printing through
// a private CUPS scheduler.
#include "private_cups.h"
#include "support/chart_window_fixture.h"
#include "support/fire_timer.h"

#include <QImage>

#include <filesystem>

namespace velquist::chart {
namespace {

namespace fs = std::filesystem;
using testing::PrivateCups;

constexpr char picture_name[] = "Test Field  (LSTF).jpg";

class ChartFileCommandsTest : public testing::ChartWindowTest {
protected:
    QString pause_text() const { return child<QLabel>("pause_label")->text(); }
};

TEST_F(ChartFileCommandsTest, SaveWritesTheJpegAndLeavesTheWindowAsItWas) {
    open();
    recorder.messages.clear(); // the warning that no simulator runs
    testing::fire(*refresher());
    const QImage before = window->surface().copy();
    trigger("save_imagefile");
    trigger("save_imagefile"); // a second save overwrites the first
    const fs::path saved = fs::path(state.program_folder) / picture_name;
    ASSERT_TRUE(fs::is_regular_file(saved));
    EXPECT_EQ(QImage(QString::fromStdString(saved.string()), "JPG").size(), QSize(800, 600));
    EXPECT_EQ(window->surface(), before);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(refresher()->isActive());
}

TEST_F(ChartFileCommandsTest, ASaveThatCannotBeWrittenSaysWhereItFailed) {
    open();
    recorder.messages.clear();
    fs::create_directory(fs::path(state.program_folder) / picture_name);
    trigger("save_imagefile");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_NE(recorder.messages[0].text.find(picture_name), std::string::npos);
    EXPECT_NE(recorder.messages[0].text.find(state.program_folder), std::string::npos);
}

class ChartPrintCommandTest : public ChartFileCommandsTest {
protected:
    void SetUp() override {
        if (!PrivateCups::installed()) {
            GTEST_SKIP() << "cupsd is not installed";
        }
        ChartFileCommandsTest::SetUp();
        cups = std::make_unique<PrivateCups>(folder.path());
        ASSERT_EQ(cups->start_error(), "") << "the private CUPS scheduler cannot run here";
        open();
        recorder.messages.clear();
    }
    void TearDown() override {
        ChartFileCommandsTest::TearDown();
        cups.reset();
    }
    std::unique_ptr<PrivateCups> cups;
};

TEST_F(ChartPrintCommandTest, WithoutAPrinterOnlyTheWarningAndAPausedChartStaysPaused) {
    trigger("p_r_refresh");
    trigger("print_cht1");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "This program couldn't find your default printer.");
    EXPECT_EQ(window->activity(), ChartActivity::paused);
    EXPECT_EQ(pause_text(), "PAUSED REFRESHING");
}

TEST_F(ChartPrintCommandTest, APrintedPageMinimisesTheChartAndRefreshingGoesOn) {
    cups->add_printer("kneeboard");
    cups->make_default("kneeboard");
    trigger("p_r_refresh");
    trigger("print_cht1");
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(cups->wait_for_documents("kneeboard").size(), 1u);
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(window->activity(), ChartActivity::live);
    EXPECT_EQ(pause_text(), "");
    EXPECT_GT(window->view().page_width_px, 0);
}

TEST_F(ChartPrintCommandTest, AFailedPrintSaysSoAndTheChartStaysOnScreen) {
    cups->add_printer("rejecting");
    cups->make_default("rejecting");
    cups->reject_jobs("rejecting");
    trigger("print_cht1");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text,
              "Error - Maybe the printer is not ready or propertly connected.");
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(refresher()->isActive());
}

} // namespace
} // namespace velquist::chart
