// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's File menu: the picture saved into the program folder, and printing through
// a private CUPS scheduler.
#include "private_cups.h"
#include "support/chart_window_fixture.h"
#include "support/fire_timer.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velquist::chart {
namespace {

namespace fs = std::filesystem;
using testing::PrivateCups;

// Drives the save and print commands from the menu and checks the file or print job they produce,
// the message shown and the state the chart is left in. Saving is checked with a plain chart
// window. Printing needs more: one scheduler is started for the whole suite, each test opens its
// chart in SetUp and adds the printer it wants, and TearDown removes that printer. A test's order
// matters, since the default printer must be in place before the print command runs.
constexpr char picture_name[] = "Test Field  (LSTF).jpg";

class ChartFileCommandsTest : public testing::ChartWindowTest {
protected:
    QString pause_text() const { return child<QLabel>("pause_label")->text(); }
};

TEST_F(ChartFileCommandsTest, SaveWritesTheJpegAndLeavesTheWindowAsItWas) {
    open();
    recorder.messages.clear(); // the warning that no simulator runs
    // One refresh brings the surface up to date before it is copied, so the comparison after
    // saving starts from a drawn chart.
    testing::fire(*refresher());
    const QImage before = window->surface().copy();
    trigger("save_imagefile");
    trigger("save_imagefile"); // a second save overwrites the first
    const fs::path saved = fs::path(state.program_folder) / picture_name;
    ASSERT_TRUE(fs::is_regular_file(saved));
    // The picture has its own fixed size, whatever the window measures. Naming the format makes
    // the load fail if the content is not a JPEG.
    EXPECT_EQ(QImage(QString::fromStdString(saved.string()), "JPG").size(), QSize(800, 600));
    EXPECT_EQ(window->surface(), before);
    // Two saves, two messages: overwriting an existing picture is reported like a first save.
    ASSERT_EQ(recorder.messages.size(), 2u);
    for (const auto& message : recorder.messages) {
        EXPECT_EQ(message.icon, platform::MessageIcon::Information);
        // Name and folder are searched for separately, so the test does not depend on how the
        // message joins them.
        EXPECT_NE(message.text.find(picture_name), std::string::npos) << message.text;
        EXPECT_NE(message.text.find(state.program_folder), std::string::npos) << message.text;
    }
    EXPECT_TRUE(refresher()->isActive());
}

TEST_F(ChartFileCommandsTest, ASaveThatCannotBeWrittenSaysWhereItFailed) {
    open();
    recorder.messages.clear();
    // A folder that already has the picture's name cannot be opened as a file for writing, which
    // makes the save fail without relying on access rights.
    fs::create_directory(fs::path(state.program_folder) / picture_name);
    trigger("save_imagefile");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_NE(recorder.messages[0].text.find(picture_name), std::string::npos);
    EXPECT_NE(recorder.messages[0].text.find(state.program_folder), std::string::npos);
}

// One scheduler for all the tests of the process (libcups keeps the first server it spoke to), and
// each test removes the printers it added, so the next one starts without a default printer
// whether the tests run in one process or one each.
class ChartPrintCommandTest : public ChartFileCommandsTest {
protected:
    static void SetUpTestSuite() {
        if (PrivateCups::installed()) {
            cups_folder = std::make_unique<testing::TempFolder>();
            // The scheduler works in this folder, so the folder has to be created first.
            cups = std::make_unique<PrivateCups>(cups_folder->path());
        }
    }
    static void TearDownTestSuite() {
        // Reverse order of creation: the scheduler goes before the folder it works in.
        cups.reset();
        cups_folder.reset();
    }
    void SetUp() override {
        // Comes first because cups stays null when no scheduler is installed, and the next check
        // dereferences it.
        if (!PrivateCups::installed()) {
            GTEST_SKIP() << "cupsd is not installed";
        }
        ASSERT_EQ(cups->start_error(), "") << "the private CUPS scheduler cannot run here";
        ChartFileCommandsTest::SetUp();
        open();
        recorder.messages.clear();
    }
    void TearDown() override {
        ChartFileCommandsTest::TearDown();
        // GoogleTest also runs TearDown() after a skipped SetUp(). The list is empty then, so the
        // null scheduler is not used.
        for (const std::string& name : added) {
            cups->remove_printer(name);
        }
    }
    void add_default_printer(const std::string& name) {
        cups->add_printer(name);
        // Noted as soon as the printer is added, so it is removed afterwards even if the test
        // stops early.
        added.push_back(name);
        cups->make_default(name);
    }

    static std::unique_ptr<testing::TempFolder> cups_folder;
    static std::unique_ptr<PrivateCups> cups;
    std::vector<std::string> added;
};

std::unique_ptr<testing::TempFolder> ChartPrintCommandTest::cups_folder;
std::unique_ptr<PrivateCups> ChartPrintCommandTest::cups;

TEST_F(ChartPrintCommandTest, WithoutAPrinterOnlyTheWarningAndAPausedChartStaysPaused) {
    // Starts paused, so the final checks show that a print which never began does not resume the
    // chart.
    trigger("p_r_refresh");
    trigger("print_cht1");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "This program couldn't find your default printer.");
    EXPECT_EQ(window->activity(), ChartActivity::paused);
    EXPECT_EQ(pause_text(), "PAUSED REFRESHING");
}

// The user is told before the chart goes out of sight, and the refresh goes on while minimised.
TEST_F(ChartPrintCommandTest, APrintedPageIsToldThenMinimisesTheChartAndRefreshingGoesOn) {
    add_default_printer("kneeboard");
    // Pausing first makes the live state at the end a result of the printing and not just the
    // state it started in.
    trigger("p_r_refresh");
    // Starts as true so that the test fails if no message ever appears.
    bool minimised_at_message = true;
    recorder.on_message = [&] {
        minimised_at_message = window->isMinimized();
    };
    trigger("print_cht1");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "The chart was sent to kneeboard.");
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_FALSE(minimised_at_message);
    EXPECT_EQ(cups->wait_for_documents("kneeboard").size(), 1u);
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(refresher()->isActive());
    EXPECT_EQ(window->activity(), ChartActivity::live);
    EXPECT_EQ(pause_text(), "");
    // Printing leaves the page's width in the view, separate from the window's own size.
    EXPECT_GT(window->view().page_width_px, 0);
}

TEST_F(ChartPrintCommandTest, AFailedPrintSaysSoAndTheChartStaysOnScreen) {
    add_default_printer("rejecting");
    // The printer exists and is the default, so the failure comes from sending the job and not
    // from the search for a printer.
    cups->reject_jobs("rejecting");
    trigger("print_cht1");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text,
              "Error - Maybe the printer is not ready or propertly connected.");
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Error);
    // The chart is minimised after a successful print only, so the user still sees it beside the
    // error.
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(refresher()->isActive());
}

} // namespace
} // namespace velquist::chart
