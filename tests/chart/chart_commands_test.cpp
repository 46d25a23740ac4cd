// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's menu commands, its dialogs, its position recorder and its closing.
#include "chart/chart_window.h"
#include "platform/twips.h"
#include "support/chart_window_fixture.h"
#include "support/fire_timer.h"
#include "support/stand_in_process.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

using testing::ChartWindowTest;
using testing::fire;

// Counts the resize events a widget receives.
class ResizeCounter : public QObject {
public:
    // Starts at zero with the object, so the total covers just the resizes that arrive after
    // installEventFilter().
    int count = 0;

protected:
    // Returns false so that the watched widget still receives the event. Returning true would
    // swallow it and change the behaviour being measured.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Resize ? 1 : 0;
        return false;
    }
};

// The base fixture supplies the window, its settings state, the message recorder and the timers.
// This class adds the lookups that these tests share: the pause label, the native window order,
// the controls of the open dialog and the raw settings file.
class ChartCommandsTest : public ChartWindowTest {
protected:
    QLabel* pause_label() const { return child<QLabel>("pause_label"); }
    // Asks the native window for its flags, not the widget, because the two are set separately and
    // a test needs to see both. Before a native window exists the answer is false.
    bool stays_on_top() const {
        return window->windowHandle() &&
               (window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    }
    // Needs an open dialog, since the search starts at window->dialog(). findChild() looks through
    // nested children too, so controls inside a frame are found by name. The checks are EXPECT and
    // not ASSERT because an ASSERT cannot be used in a function that returns a value.
    template <typename T> T* in_dialog(const char* name) const {
        EXPECT_NE(window->dialog(), nullptr);
        T* found = window->dialog()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The settings file as bytes; its title is 13 characters and its folder "C:\Fs2002" 9, so the
    // ten display flags start at byte 42 + 13 + 9 = 64 and the altimeter units are byte 84.
    std::vector<char> saved_bytes() const {
        // Binary mode keeps the bytes exactly as stored, so the offsets hold. If the file cannot
        // be opened the result is an empty vector, so callers check the size or use at() before
        // relying on an offset.
        std::ifstream in(std::filesystem::path(state.program_folder) / "vlq_config.cfg",
                         std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// Menus and items are matched by position as well as by name, so moving an entry fails this test
// just as renaming it does.
TEST_F(ChartCommandsTest, TheMenuTreeHasItsCaptionsAndNames) {
    open();
    const struct {
        const char* menu;
        const char* caption;
        std::vector<std::pair<const char*, const char*>> items;
    } menus[] = {
        {"file_menu1",
         "File",
         {{"load_airpts_lst", "Load Airports List"},
          {"save_imagefile", "Save to an Image File"},
          {"print_cht1", "Print Current Chart"}}},
        {"view_chrt",
         "View",
         {{"dp_airpt_chrt", "Departure Airport's Chart"},
          {"dst_airpt_chrt", "Destination Airport's Chart"},
          {"show_all_cfreq", "Show Current Airport's Frequencies"},
          {"show_hide_chart", "Show/Hide Chart Window"}}},
        {"op1",
         "Options",
         {{"p_r_refresh", "Pause/Resume Current Chart's Refreshing"},
          {"kb_assign1", "Keyboard Assigments"},
          {"pref1", "Preferences"},
          {"reconnect_now", "Reconnect now"}}},
        {"abot2", "About", {{"vlq_abot2", "Velquist v3.0"}}},
    };
    const QList<QAction*> bar = window->menuBar()->actions();
    // Has to stop the test on a mismatch, because the loop below indexes the bar with the table's
    // own positions.
    ASSERT_EQ(bar.size(), 4);
    for (std::size_t m = 0; m < std::size(menus); ++m) {
        SCOPED_TRACE(menus[m].menu);
        // An action without a submenu returns null here, hence the fatal check before the menu is
        // read.
        QMenu* menu = bar[static_cast<qsizetype>(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), menus[m].menu);
        EXPECT_EQ(menu->title(), menus[m].caption);
        const QList<QAction*> items = menu->actions();
        // Fatal for the same reason as the bar's size: the inner loop indexes the window's items
        // by the table's count.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(menus[m].items.size()));
        for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
            EXPECT_EQ(items[static_cast<qsizetype>(i)]->objectName(), menus[m].items[i].first);
            EXPECT_EQ(items[static_cast<qsizetype>(i)]->text(), menus[m].items[i].second);
        }
    }
    // The key assignments come with the key state, which this chart was not given.
    EXPECT_FALSE(child<QAction>("kb_assign1")->isEnabled());
    // The table holds 3 + 4 + 4 + 1 = 12 items. These are the eleven other than kb_assign1, so
    // together the two checks cover the whole menu tree.
    for (const char* offered : {"load_airpts_lst", "save_imagefile", "print_cht1", "dp_airpt_chrt",
                                "dst_airpt_chrt", "show_all_cfreq", "show_hide_chart",
                                "p_r_refresh", "pref1", "reconnect_now", "vlq_abot2"}) {
        EXPECT_TRUE(child<QAction>(offered)->isEnabled()) << offered;
    }
}

// Follows one full toggle. Pausing stops one timer and marks the label with text, a filled
// background and a dark red colour; resuming has to undo the text and the fill, or an empty
// coloured patch would stay on the chart.
TEST_F(ChartCommandsTest, PauseStopsTheRefreshOnlyAndResumeEmptiesTheLabel) {
    open();
    trigger("p_r_refresh");
    EXPECT_EQ(window->activity(), ChartActivity::paused);
    EXPECT_FALSE(refresher()->isActive());
    EXPECT_TRUE(key_checker()->isActive()) << "the keys keep working while paused";
    EXPECT_EQ(pause_label()->text(), "PAUSED REFRESHING");
    EXPECT_TRUE(pause_label()->autoFillBackground());
    EXPECT_EQ(pause_label()->palette().color(QPalette::WindowText), QColor(192, 0, 0));

    // The second toggle goes through the public method instead of the menu entry, which shows that
    // both reach the same state.
    window->pause_resume_refreshing();
    EXPECT_EQ(window->activity(), ChartActivity::live);
    EXPECT_TRUE(refresher()->isActive());
    EXPECT_TRUE(key_checker()->isActive());
    EXPECT_EQ(pause_label()->text(), "");
    EXPECT_FALSE(pause_label()->autoFillBackground());
}

// A size or state change must not restart the refresh as a side effect, and the label has to keep
// agreeing with the timer.
TEST_F(ChartCommandsTest, ResizingOrMinimisingAPausedChartKeepsItPaused) {
    open();
    trigger("p_r_refresh");
    // No refresh is fired after this call and its timer is stopped, so the view must take the new
    // width from the resize itself.
    window->resize(window->width() + 40, window->height() + 30);
    EXPECT_EQ(window->view().view_width_px, window->frameGeometry().width()) << "new size taken";
    EXPECT_FALSE(refresher()->isActive());
    EXPECT_EQ(pause_label()->text(), "PAUSED REFRESHING");

    // Goes through both directions, because restoring the window is as likely a place to restart a
    // timer as minimising it.
    window->setWindowState(Qt::WindowMinimized);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(refresher()->isActive());
    EXPECT_EQ(pause_label()->text(), "PAUSED REFRESHING");

    // One toggle must be enough to resume. Had the resize or the minimising flipped the state
    // behind the label, this trigger would pause instead.
    trigger("p_r_refresh");
    EXPECT_TRUE(refresher()->isActive());
    EXPECT_EQ(pause_label()->text(), "");
}

// Runs the same sequence for both dialogs. Opening one moves the activity to busy and stops both
// timers; closing it brings the activity back to live with both running.
TEST_F(ChartCommandsTest, ADialogHoldsBothTimersAndItsCloseResumes) {
    for (const char* command : {"pref1", "vlq_abot2"}) {
        SCOPED_TRACE(command);
        open();
        // Pausing before the dialog opens makes the label check below meaningful: the text was
        // there first and has to survive the opening.
        trigger("p_r_refresh");
        trigger(command);
        QWidget* dialog = window->dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        // availableGeometry() leaves out panels and task bars, so the corner meant here is that of
        // the usable area and not of the whole screen.
        EXPECT_EQ(dialog->frameGeometry().topLeft(),
                  QGuiApplication::primaryScreen()->availableGeometry().topLeft());
        // Busy takes the place of paused while the dialog is open. The pause itself can then be
        // seen only in the stopped timer and the label.
        EXPECT_EQ(window->activity(), ChartActivity::busy);
        EXPECT_FALSE(refresher()->isActive());
        EXPECT_FALSE(key_checker()->isActive());
        EXPECT_EQ(pause_label()->text(), "PAUSED REFRESHING") << "the pause holds under it too";

        // A second dialog only raises the open one, and a zoom finds the refresh stopped.
        press("Command2");
        trigger("pref1");
        trigger("vlq_abot2");
        // Both commands were triggered, so one of them asked for the other kind of dialog. The
        // unchanged pointer shows that this does not replace the open one either.
        EXPECT_EQ(window->dialog(), dialog);
        EXPECT_EQ(zoom_text(), "ZoomRate: 37x");
        // Pause/resume looks at the refresh alone, so it resumes it under the dialog too; the keys
        // stay off until the dialog closes.
        trigger("p_r_refresh");
        EXPECT_TRUE(refresher()->isActive());
        EXPECT_FALSE(key_checker()->isActive());
        EXPECT_EQ(pause_label()->text(), "");
        // Activity follows the dialog and not the refresh timer, so it remains busy although the
        // refresh runs again.
        EXPECT_EQ(window->activity(), ChartActivity::busy);

        QTest::mouseClick(in_dialog<QPushButton>("ok"), Qt::LeftButton);
        // Processes events for up to 2000 ms until the window has let go of the dialog. The state
        // after closing is checked once that has happened.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->dialog() == nullptr; }, 2000));
        EXPECT_EQ(window->activity(), ChartActivity::live);
        EXPECT_TRUE(refresher()->isActive());
        EXPECT_TRUE(key_checker()->isActive());
        EXPECT_EQ(pause_label()->text(), "");
        // Ends this round so that open() can start a fresh chart for the next command. GoogleTest
        // calls TearDown() again after the body, so it has to bear repeated calls.
        TearDown();
    }
}

// Starts with both timers held by a dialog. Closing that dialog normally restarts them, which must
// not happen when the chart itself is going away.
TEST_F(ChartCommandsTest, ClosingTheChartClosesItsDialogFirstAndStartsNothing) {
    open();
    trigger("pref1");
    // A QPointer turns null when its object is deleted, so the check after the close accepts both
    // a deleted dialog and one that is merely hidden.
    QPointer<QWidget> dialog = window->dialog();
    ASSERT_TRUE(dialog);
    // With this attribute set, Qt would delete the window after the close, and the checks below
    // would read a destroyed object.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->close();
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(window->activity(), ChartActivity::closed);
    EXPECT_FALSE(refresher()->isActive());
    EXPECT_FALSE(key_checker()->isActive());
    EXPECT_FALSE(child<QTimer>("Chart_Pos_Size")->isActive());
    // The two counters tell the ways of closing apart: a plain close gives ended 1 and
    // airport_lists 0, while the Load Airports List command gives 0 and 1.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(airport_lists, 0);
}

// Toggles the order off and on again and compares the window before and after. Position, size and
// visibility have to come through unchanged.
TEST_F(ChartCommandsTest, ShowHideChangesTheWindowOrderOnly) {
    open();
    ASSERT_TRUE(stays_on_top());
    const QRect placed = window->frameGeometry();
    ResizeCounter resizes;
    // Installed after open() so that the resizes of the opening are not counted. The filter dies
    // before the window does, which Qt allows: a destroyed filter object drops out of the window's
    // list.
    window->installEventFilter(&resizes);

    trigger("show_hide_chart");
    EXPECT_EQ(window->shown_on_top(), settings::vb_false);
    EXPECT_FALSE(stays_on_top());
    // Hidden, then paused and resumed: a refresh does not bring it forward.
    trigger("p_r_refresh");
    trigger("p_r_refresh");
    fire(*refresher());
    EXPECT_FALSE(stays_on_top());

    window->show_hide_chart();
    EXPECT_EQ(window->shown_on_top(), settings::vb_true);
    EXPECT_TRUE(stays_on_top());
    // The widget's own flags must agree with the native ones checked above. If they differed, a
    // later change made through the widget would bring the old order back.
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->frameGeometry(), placed);
    // Setting flags through QWidget hides the window and can create its native window anew. The
    // resize count and the visibility check below would reveal such a round trip even when the
    // final geometry matches.
    EXPECT_EQ(resizes.count, 0);
    EXPECT_TRUE(window->isVisible());
}

// A frequency that the airport lacks still gets its line, with nothing after the colon, so the
// text has the same nine lines whatever is known.
TEST_F(ChartCommandsTest, TheFrequenciesAreListedAlsoWhilePaused) {
    open();
    trigger("p_r_refresh");
    // Opening the chart can leave messages of its own in the recorder. Clearing them lets the
    // count of one belong to this command alone.
    recorder.messages.clear();
    trigger("show_all_cfreq");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(recorder.messages[0].text, "Airport: Test Field\r\nICAO_ID: LSTF\r\n"
                                         "Clearance Frequency: \r\nTower Frequency: \r\n"
                                         "Ground Frequency: \r\nDeparture Frequency: \r\n"
                                         "Approach Frequency: \r\nCenter Frequency: \r\n"
                                         "ATIS Frequency: ");
    EXPECT_EQ(window->activity(), ChartActivity::paused);
}

// A message box runs an event loop: under it neither the refresh nor the keys may run, and after
// it the chart runs as it did before.
TEST_F(ChartCommandsTest, EveryMessageHoldsBothTimersAndGivesThemBack) {
    // Two starting states and two commands make four rounds, each with a newly opened chart.
    for (const bool paused : {false, true}) {
        for (const char* command : {"show_all_cfreq", "save_imagefile"}) {
            SCOPED_TRACE(std::string(command) + (paused ? " paused" : " live"));
            open();
            if (paused) {
                trigger("p_r_refresh");
            }
            recorder.messages.clear();
            // Starts as true, the failing value. If the callback below never ran, the expectation
            // would fail instead of passing unnoticed.
            bool timers_under_message = true;
            // The recorder calls this while the message is up, the one moment at which the held
            // timers can be observed.
            recorder.on_message = [&] {
                timers_under_message = refresher()->isActive() || key_checker()->isActive();
            };
            trigger(command);
            // The callback refers to a local of this round, so it has to be removed before that
            // local goes out of scope.
            recorder.on_message = nullptr;
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_FALSE(timers_under_message);
            // The refresh returns to what it was before the message: running if live, stopped if
            // paused. The key timer comes back in both cases, because a pause does not touch it.
            EXPECT_EQ(refresher()->isActive(), !paused);
            EXPECT_TRUE(key_checker()->isActive());
            EXPECT_EQ(pause_label()->text(), paused ? "PAUSED REFRESHING" : "");
            TearDown();
        }
    }
}

TEST_F(ChartCommandsTest, LoadAirportsListClosesWithTheClosingStepsAndOpensTheList) {
    // Has to exist before open(), so that the chart finds a simulator to link to. Without that
    // link the change to vb_false after the command would prove nothing.
    testing::StandInProcess stand_in(sockets, {});
    ASSERT_TRUE(stand_in.ready());
    open();
    ASSERT_EQ(window->simulator_link(), settings::vb_true);
    // Changed after the opening, so finding the value in the saved file shows that this close
    // wrote the current settings.
    state.settings.display.show_gates = settings::vb_false;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    trigger("load_airpts_lst");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->simulator_link(), settings::vb_false);
    EXPECT_FALSE(refresher()->isActive());
    EXPECT_FALSE(key_checker()->isActive());
    // The list is asked for once and the end is not reported, so a caller can tell that the
    // program goes on.
    EXPECT_EQ(airport_lists, 1);
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(saved_settings());
    EXPECT_EQ(saved_settings()->display.show_gates, settings::vb_false);
}

// Compares the recorder's four values with the frame geometry, then shows that a minimised window
// leaves them alone.
TEST_F(ChartCommandsTest, ThePositionRecorderKeepsTheNormalOuterGeometryInTwips) {
    open();
    QTimer* recorder_timer = child<QTimer>("Chart_Pos_Size");
    EXPECT_TRUE(recorder_timer->isActive());
    EXPECT_EQ(recorder_timer->interval(), 500);
    // A twip is 1/1440 inch, so the resolution decides the factor. At 96 dpi one pixel is 1440 /
    // 96 = 15 twips, and a left edge at 100 pixels is stored as 1500.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    window->move(100, 100);
    window->resize(700, 500);
    fire(*recorder_timer);
    // frameGeometry() includes the title bar and borders, unlike width() and height(). These outer
    // values are the ones stored.
    const QRect outer = window->frameGeometry();
    EXPECT_EQ(state.settings.chart_left, platform::pixels_to_twips(outer.left(), dpi));
    EXPECT_EQ(state.settings.chart_top, platform::pixels_to_twips(outer.top(), dpi));
    EXPECT_EQ(state.settings.chart_width, platform::pixels_to_twips(outer.width(), dpi));
    EXPECT_EQ(state.settings.chart_height, platform::pixels_to_twips(outer.height(), dpi));

    // Minimised, nothing is recorded, neither by the timer nor at the close.
    const settings::SettingsRecord normal = state.settings;
    window->setWindowState(Qt::WindowMinimized);
    // Moves the minimised window, so a recorder that ignored the state would store a different
    // left edge and fail the comparison.
    window->move(300, 300);
    fire(*recorder_timer);
    EXPECT_EQ(state.settings, normal);
    // The close saves too, so the file is checked as well: it must hold the last normal geometry
    // and not the minimised one.
    window->close();
    ASSERT_TRUE(saved_settings());
    EXPECT_EQ(saved_settings()->chart_left, normal.chart_left);
    EXPECT_EQ(saved_settings()->chart_width, normal.chart_width);
}

// Guards against drift. If the outer size were stored and then restored as the inner size, the
// window would grow by its borders on each opening.
TEST_F(ChartCommandsTest, FiveOpeningsAndClosingsLeaveTheWindowWhereItWas) {
    open();
    window->move(100, 100);
    window->resize(608, 448);
    fire(*child<QTimer>("Chart_Pos_Size"));
    // Measured once, before the loop. Comparing each run with this first geometry makes small
    // errors add up instead of being hidden by a new starting point.
    const QRect left_at = window->frameGeometry();
    window->close();
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        // Takes the settings back from the file, so each round goes through saving and loading and
        // not just through memory.
        state.settings = *saved_settings();
        open();
        EXPECT_EQ(window->frameGeometry(), left_at);
        fire(*child<QTimer>("Chart_Pos_Size"));
        window->close();
    }
    // One close before the loop and five inside it.
    EXPECT_EQ(ended, 6);
}

// Follows each option through its stages: the click changes the setting, the close writes the
// file, and the next refresh changes the picture.
TEST_F(ChartCommandsTest, EachPreferenceChangesTheNextDrawingAndItsByteOfTheFile) {
    open();
    fire(*refresher());
    // A copy, because the surface is redrawn later while this picture must stay as the reference.
    const QImage all_on = window->surface().copy();
    // Control, the flag, its place among the file's ten flags, and whether it has a layer of its
    // own that this field shows.
    const struct {
        const char* box;
        // A pointer to member lets one loop read the matching setting for each row without a
        // branch per option.
        std::int16_t settings::DisplayOptions::*flag;
        int file_index;
        bool drawn;
    } boxes[] = {
        {"show_taxiway_ids", &settings::DisplayOptions::show_taxiway_ids, 4, true},
        {"show_ils", &settings::DisplayOptions::show_ils, 1, true},
        {"show_taxiways", &settings::DisplayOptions::show_taxiways, 3, true},
        {"show_gates", &settings::DisplayOptions::show_gates, 5, true},
        {"follow_aircraft", &settings::DisplayOptions::follow_aircraft, 0, false},
        {"show_ils_freq", &settings::DisplayOptions::show_ils_freq, 2, true},
        {"show_runway_ids", &settings::DisplayOptions::show_runway_ids, 8, true},
        {"show_runway_headings", &settings::DisplayOptions::show_runway_headings, 9, true},
        {"show_airport_name", &settings::DisplayOptions::show_airport_name, 7, true},
    };
    // The loop expects each box to be checked when it first opens the dialog, so this flag must be
    // on as well.
    state.settings.display.follow_aircraft = settings::vb_true;
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.box);
        // Off comes first, then on. Each option is thereby restored before the next row, and
        // all_on stays valid for comparison throughout.
        for (const bool on : {false, true}) {
            trigger("pref1");
            QCheckBox* box = in_dialog<QCheckBox>(c.box);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->isChecked(), !on);
            QTest::mouseClick(box, Qt::LeftButton);
            const std::int16_t expected = on ? settings::vb_true : settings::vb_false;
            EXPECT_EQ(state.settings.display.*c.flag, expected) << "at once";
            // Taken after the click and before the close, so any drawing done by the close would
            // show up as a difference.
            const QImage before_close = window->surface().copy();
            QTest::mouseClick(in_dialog<QPushButton>("ok"), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->dialog() == nullptr; }, 2000));
            EXPECT_EQ(window->surface(), before_close) << "drawn only at the next refresh";
            const std::vector<char> bytes = saved_bytes();
            ASSERT_GE(bytes.size(), 80u);
            // A flag takes two bytes, and vb_true is -1, which is FF FF in either byte order. For
            // show_gates at place 5 the pair is 64 + 10 = 74 and 75.
            EXPECT_EQ(static_cast<std::uint8_t>(bytes[64 + 2 * c.file_index]), on ? 0xFF : 0x00);
            EXPECT_EQ(static_cast<std::uint8_t>(bytes[65 + 2 * c.file_index]), on ? 0xFF : 0x00);
            fire(*refresher());
            if (c.drawn) {
                // Works in both directions: switched off, the picture must differ from all_on;
                // switched on again, it must equal it. follow_aircraft is left out because it has
                // no layer to compare.
                EXPECT_EQ(window->surface() == all_on, on);
            }
        }
    }
}

// Stores unusual values before the dialog is built, then closes by close() instead of the button
// and looks for the same saving.
TEST_F(ChartCommandsTest, ThePreferencesShowTheStoredOptionsAndTheCloseBoxSavesLikeOk) {
    state.settings.display.show_ils = 1; // not -1, but drawn all the same
    state.settings.display.show_taxiways = settings::vb_false;
    state.settings.display.altimeter_units = 1;
    open();
    trigger("pref1");
    EXPECT_EQ(window->dialog()->windowTitle(), "Options");
    EXPECT_TRUE(in_dialog<QCheckBox>("show_ils")->isChecked());
    EXPECT_FALSE(in_dialog<QCheckBox>("show_taxiways")->isChecked());
    QCheckBox* airspace = in_dialog<QCheckBox>("show_airspace");
    EXPECT_EQ(airspace->text(), "Display Airspace");
    // The airspace box is shown half checked and disabled, so it offers no choice and stands for
    // neither on nor off.
    EXPECT_EQ(airspace->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(airspace->isEnabled());
    // The doubled backslash is C++ escaping; the caption shows a single one.
    EXPECT_EQ(in_dialog<QCheckBox>("show_gates")->text(), "Display Gates\\Parkings");
    EXPECT_TRUE(in_dialog<QRadioButton>("inches_of_mercury")->isChecked());
    EXPECT_FALSE(in_dialog<QRadioButton>("millibars")->isChecked());

    // The two buttons exclude each other: choosing millibars stores 0 and clears the other, and
    // choosing inches stores 1.
    in_dialog<QRadioButton>("millibars")->click();
    EXPECT_EQ(state.settings.display.altimeter_units, 0);
    EXPECT_FALSE(in_dialog<QRadioButton>("inches_of_mercury")->isChecked());
    window->dialog()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->dialog() == nullptr; }, 2000));
    EXPECT_EQ(window->activity(), ChartActivity::live);
    // at() throws on a file shorter than 85 bytes, which fails the test instead of reading past
    // the end.
    EXPECT_EQ(static_cast<std::uint8_t>(saved_bytes().at(84)), 0);

    trigger("pref1");
    in_dialog<QRadioButton>("inches_of_mercury")->click();
    EXPECT_EQ(state.settings.display.altimeter_units, 1);
    window->dialog()->close();
    // No events are processed between the close and this read, so the file has to be written
    // within close() itself.
    EXPECT_EQ(static_cast<std::uint8_t>(saved_bytes().at(84)), 1);
}

// Goes from Classic to Clear and back, once with close() and once with the button, so both ways of
// closing are shown to write the preferences.
TEST_F(ChartCommandsTest, TheChartStyleFrameChoosesAtOnceAndClosingWritesVelquistIni) {
    open();
    trigger("pref1");
    EXPECT_EQ(in_dialog<QRadioButton>("clear_style")->text(), "Clear");
    EXPECT_EQ(in_dialog<QRadioButton>("classic_style")->text(), "Classic");
    // Reading the title as a property checks the surrounding frame without naming its widget class
    // here.
    EXPECT_EQ(in_dialog<QRadioButton>("clear_style")->parentWidget()->property("title"),
              "Chart style");
    EXPECT_TRUE(in_dialog<QRadioButton>("classic_style")->isChecked());
    in_dialog<QRadioButton>("clear_style")->click();
    // The choice reaches the state while the dialog is still open; the file follows at the close.
    EXPECT_EQ(state.preferences.chart_style, settings::ChartStyle::Clear);
    EXPECT_FALSE(in_dialog<QRadioButton>("classic_style")->isChecked());
    window->dialog()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->dialog() == nullptr; }, 2000));
    // Loads the preferences anew from the folder, so the check covers what is on disk and not the
    // state in memory.
    EXPECT_EQ(settings::load_preferences(state.program_folder).chart_style,
              settings::ChartStyle::Clear);

    // The reopened dialog must start from the stored style, otherwise it would show Classic beside
    // a chart set to Clear.
    trigger("pref1");
    EXPECT_TRUE(in_dialog<QRadioButton>("clear_style")->isChecked());
    in_dialog<QRadioButton>("classic_style")->click();
    QTest::mouseClick(in_dialog<QPushButton>("ok"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->dialog() == nullptr; }, 2000));
    EXPECT_EQ(settings::load_preferences(state.program_folder).chart_style,
              settings::ChartStyle::Classic);
}

// The option lives in the preferences and not in the display flags, so it is read back with
// load_preferences() and not by a byte offset.
TEST_F(ChartCommandsTest, KeysInEveryProgramIsOffAtFirstAndClosingWritesIt) {
    open();
    trigger("pref1");
    auto* every_program = in_dialog<QCheckBox>("keys_in_every_program");
    EXPECT_EQ(every_program->text(), "Keys work in every program");
    EXPECT_FALSE(every_program->isChecked());
    every_program->click();
    EXPECT_TRUE(state.preferences.keys_in_every_program) << "at once, for the next key";
    window->dialog()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->dialog() == nullptr; }, 2000));
    EXPECT_TRUE(settings::load_preferences(state.program_folder).keys_in_every_program);
}

// The credits are searched for the licence and the data source instead of being compared whole, so
// other wording in them can change freely.
TEST_F(ChartCommandsTest, TheAboutWindowNamesTheVersionTheLicenceAndTheData) {
    open();
    trigger("vlq_abot2");
    EXPECT_EQ(window->dialog()->windowTitle(), "About Velquist v3.0");
    EXPECT_EQ(in_dialog<QLabel>("heading")->text(), "VELQUIST VERSION 3.0");
    QPlainTextEdit* credits = in_dialog<QPlainTextEdit>("credits");
    EXPECT_TRUE(credits->isReadOnly());
    EXPECT_TRUE(credits->toPlainText().contains("GPL-3.0-or-later"));
    EXPECT_TRUE(credits->toPlainText().contains("flightgear-data-base"));
    EXPECT_EQ(in_dialog<QPushButton>("ok")->text(), "Ok");
}

} // namespace
} // namespace velquist::chart
