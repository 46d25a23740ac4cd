// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_database.h"
#include "picker/picker_window.h"
#include "session/scan_driver.h"
#include "settings/settings_record.h"
#include "support/airport_records.h"
#include "support/fire_timer.h"
#include "support/message_recorder.h"
#include "support/sim_world.h"
#include "support/temp_folder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace velquist::picker {
namespace {

using testing::fire;
using testing::named_airport;

using airportdb::AirportRecord;
using testing::MessageRecorder;
using testing::TempFolder;

// Drives a real picker window over an airport database in a temporary folder, and checks what it
// shows, which messages it gives and what it hands to its callbacks. A test fills the database
// before opening the window, sets off the preparation timer by hand and then works the widgets by
// their object names. A choice goes from the list into the departure or destination box, and from
// there to the chart callback, which the fixture records. The scan tests start without a database
// and let the event loop tick until the status is "Done". One AppState outlives the windows, so
// choices kept in it reach the next one.
struct ChartCall {
    AirportRecord departure;
    AirportRecord destination;
};

class PickerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // store() appends under this folder, so each test works on a database of its own.
        state.program_folder = folder.str();
        state.settings.fs_path = folder.str();
    }
    void TearDown() override {
        // The QPointer turns null once the window is deleted, so a test that deleted its own
        // window does not lead to a second delete here.
        if (window) {
            // The delete below is direct, so the window must not also schedule its own deletion
            // while it closes.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window.data();
        }
    }

    // Appending keeps the order given and adds to whatever an earlier call stored. A failed ASSERT
    // leaves this helper, not the test that called it.
    void store(std::vector<AirportRecord> records) {
        for (AirportRecord& record : records) {
            ASSERT_TRUE(airportdb::append_airport(state.program_folder, record));
        }
    }

    // Opens the picker on the existing database and lets its preparation run.
    void open_listed() {
        open();
        // Starts the preparation without waiting out the timer's 1000 ms. With no scan to run it
        // finishes inside this call, so the status can be checked on the next line.
        fire(window->read_sceneries_paths());
        ASSERT_EQ(status(), "Done");
    }

    void open() {
        // The QPointer only watches the window. Opening a second one drops the pointer to the
        // first, so a test that opens twice deletes the first itself. Both callbacks capture the
        // fixture, which is why TearDown deletes the window while the fixture's members still
        // exist.
        window = new PickerWindow(
            state,
            [this](AirportRecord departure, AirportRecord destination) {
                chart = ChartCall{std::move(departure), std::move(destination)};
            },
            [this] { ++ended; });
        window->show();
    }

    // ASSERT_NE cannot be used in a function that returns a value, so a name without a matching
    // child of type T is reported by EXPECT_NE and comes back as null.
    template <typename T> T* child(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // This and the helpers below look the widget up at each call, so they follow whichever window
    // is open now.
    QComboBox* list() { return child<QComboBox>("airport_list"); }
    QString status() { return child<QLineEdit>("status_box")->text(); }
    QString departure() { return child<QLineEdit>("departure_box")->text(); }
    QString destination() { return child<QLineEdit>("destination_box")->text(); }
    // The events go straight to the button, past the window and any open pop-up. The test of the
    // first click beside the completions therefore clicks the window instead.
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    void select(int row) { list()->setCurrentIndex(row); }
    // Sets the two lines as departure and destination and presses "GET AIRPORT".
    void choose_and_get(int departure_row, int destination_row) {
        // Each set button clears the list's selection, so the second line can only be selected
        // after the first button is pressed.
        select(departure_row);
        click("set_departure");
        select(destination_row);
        click("set_destination");
        click("get_airport");
    }
    // Reads the picker's airport model rather than the combo box, so the order and text of the
    // rows are checked apart from the widget.
    std::vector<std::string> lines() {
        std::vector<std::string> result;
        for (int row = 0; row < window->airports().rowCount(); ++row) {
            result.push_back(window->airports().line(row));
        }
        return result;
    }

    TempFolder folder;
    session::AppState state;
    QPointer<PickerWindow> window;
    MessageRecorder recorder;
    // Empty until the chart callback runs, so a test can tell "not called" from a call with blank
    // records.
    std::optional<ChartCall> chart;
    // A count rather than a flag, so that ending the program twice would show.
    int ended = 0;
};

TEST_F(PickerWindowTest, OpensWithItsCaptionsAndThePreparationTimer) {
    open();
    EXPECT_EQ(window->windowTitle(), "Choosing airports");
    EXPECT_EQ(status(), "-None-");
    // A prompt that typing replaces, not text to type into.
    EXPECT_EQ(list()->lineEdit()->placeholderText(),
              "[Type and select an airport's ICAO_ID from the list]");
    EXPECT_TRUE(list()->currentText().isEmpty());
    EXPECT_TRUE(departure().isEmpty());
    EXPECT_TRUE(destination().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("departure_box")->isReadOnly());
    // Only the first entry spells out std::pair: its type fixes the list's, and the other braces
    // convert to it.
    for (const auto& [name, caption] : {std::pair{"set_departure", "Set as Departure Airport"},
                                        {"set_destination", "Set as Destination Airport"},
                                        {"get_airport", "GET AIRPORT"},
                                        {"close_program", "CLOSE_PROGRAM"}}) {
        EXPECT_EQ(child<QPushButton>(name)->text(), caption);
    }
    // Just the preparation timer runs at first. The scan timer has its interval but stays idle
    // until a first run has something to scan.
    EXPECT_TRUE(window->read_sceneries_paths().isActive());
    EXPECT_EQ(window->read_sceneries_paths().interval(), 1000);
    EXPECT_FALSE(window->scan_bgls().isActive());
    EXPECT_EQ(window->scan_bgls().interval(), 5);
}

TEST_F(PickerWindowTest, ListsTheDatabaseInFileOrder) {
    // KSEA is stored twice and the codes are not in alphabetical order, so sorting the list or
    // dropping repeats would fail the comparison.
    store({named_airport("KSEA", "Seattle Tacoma Intl"), named_airport("BIKF", "Keflavik"),
           named_airport("KSEA", "Seattle Tacoma Intl"),
           named_airport("ENSB", "Svalbard Longyear")});
    open_listed();
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"KSEA - Seattle Tacoma Intl", "BIKF - Keflavik",
                                        "KSEA - Seattle Tacoma Intl", "ENSB - Svalbard Longyear"}));
    EXPECT_EQ(list()->count(), 4);
    // The preparation must happen once; a timer left running would repeat it every second.
    EXPECT_FALSE(window->read_sceneries_paths().isActive());
    EXPECT_TRUE(list()->isEnabled());
    EXPECT_TRUE(child<QPushButton>("get_airport")->isEnabled());
    // No line is selected to begin with, so a set button cannot take an airport the user never
    // chose.
    EXPECT_EQ(list()->currentIndex(), -1);
    EXPECT_TRUE(list()->currentText().isEmpty());
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(PickerWindowTest, AnEmptyDatabaseListsNothingAndGetAirportSaysWhatIsMissing) {
    open_listed();
    EXPECT_EQ(list()->count(), 0);
    click("get_airport");
    EXPECT_EQ(status(), "Done");
    // The callback has not run and the window stays open, so the user can still choose.
    EXPECT_FALSE(chart);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, missing_airport_message(true, true));
}

TEST_F(PickerWindowTest, OnlyASelectedLineReachesABox) {
    store({named_airport("KSEA", "Seattle Tacoma Intl"), named_airport("BIKF", "Keflavik")});
    open_listed();

    select(1);
    click("set_departure");
    EXPECT_EQ(departure(), "BIKF - Keflavik");
    // Taking a line empties the list's field, so the same line has to be selected again before
    // another button can use it.
    EXPECT_EQ(list()->currentIndex(), -1);
    EXPECT_TRUE(list()->currentText().isEmpty());

    // A selected line edited into text that stands for no line is answered, and cleared.
    select(0);
    // The letter lands at the end of the selected line's text, and the message must quote the
    // whole result, "KSEA - Seattle Tacoma Intlx".
    QTest::keyClicks(list()->lineEdit(), "x");
    click("set_destination");
    EXPECT_TRUE(destination().isEmpty());
    EXPECT_TRUE(list()->currentText().isEmpty());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, unknown_airport_message("KSEA - Seattle Tacoma Intlx"));

    // A refused text leaves the picker usable: the same line, selected unedited, now reaches the
    // destination box while the departure stays BIKF.
    select(0);
    click("set_destination");
    EXPECT_EQ(destination(), "KSEA - Seattle Tacoma Intl");
    EXPECT_EQ(departure(), "BIKF - Keflavik");
}

TEST_F(PickerWindowTest, GetAirportWithAnEmptyBoxNamesWhatIsMissingAndStays) {
    store({named_airport("KSEA", "Seattle Tacoma Intl")});
    open_listed();
    select(0);
    click("set_departure");
    click("get_airport");
    EXPECT_EQ(status(), "Done");
    EXPECT_FALSE(chart);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(list()->isEnabled());
    ASSERT_EQ(recorder.messages.size(), 1u);
    // The flags say which boxes are empty, departure first. Here KSEA fills the departure, so only
    // the second is true.
    EXPECT_EQ(recorder.messages[0].text, missing_airport_message(false, true));
    EXPECT_NE(recorder.messages[0].text.find("a destination airport"), std::string::npos);
    // The text must not ask for the airport that is already there.
    EXPECT_EQ(recorder.messages[0].text.find("departure airport first"), std::string::npos);
    EXPECT_NE(missing_airport_message(true, false).find("a departure airport"), std::string::npos);
    EXPECT_NE(missing_airport_message(true, true).find("a departure and a destination airport"),
              std::string::npos);
}

// "Load Airports List" opens a fresh picker: the airports chosen before are still there.
TEST_F(PickerWindowTest, APickerOpenedAgainKeepsTheChosenAirports) {
    store({named_airport("KSEA", "Seattle Tacoma Intl"), named_airport("BIKF", "Keflavik")});
    open_listed();
    choose_and_get(0, 1);
    ASSERT_TRUE(chart);
    // The first window goes before the second is opened, so only the shared state can carry the
    // two choices over.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    delete window.data();
    // Emptied so that the check after the second "GET AIRPORT" can only pass on a new call.
    chart.reset();

    open_listed();
    EXPECT_EQ(departure(), "KSEA - Seattle Tacoma Intl");
    EXPECT_EQ(destination(), "BIKF - Keflavik");
    click("get_airport");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->departure.icao, "KSEA");
    EXPECT_EQ(chart->destination.icao, "BIKF");
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    delete window.data();

    // A chart the command line opened: its airports are the chosen ones.
    state.departure_line.clear();
    state.destination_line.clear();
    state.destination_airport = named_airport("KSEA", "Seattle Tacoma Intl");
    open_listed();
    EXPECT_EQ(departure(), "KSEA - Seattle Tacoma Intl");
    EXPECT_EQ(destination(), "KSEA - Seattle Tacoma Intl");
}

TEST_F(PickerWindowTest, TheSameLineForBothLoadsOneRecordTwice) {
    store({named_airport("BIKF", "Keflavik", 63.9),
           named_airport("ENSB", "Svalbard Longyear", 78.2)});
    open_listed();
    select(1);
    click("set_departure");
    select(1);
    click("set_destination");
    click("get_airport");
    ASSERT_TRUE(chart);
    // Compares the whole records, not just the codes: loading the second box must give the same
    // result as the first.
    EXPECT_EQ(chart->departure, chart->destination);
    EXPECT_EQ(chart->departure.icao, "ENSB");
    EXPECT_GT(chart->departure.next_pos, 0);
}

TEST_F(PickerWindowTest, ClosingAtDoneEndsTheProgram) {
    open_listed();
    // Keeps the window alive after close(), so its status can still be read.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->close();
    EXPECT_EQ(status(), "Please wait...");
    EXPECT_EQ(ended, 1);
}

TEST_F(PickerWindowTest, CloseProgramEndsTheProgram) {
    open_listed();
    // The button must have the same effects as closing the window: the status changes and the end
    // callback runs once.
    click("close_program");
    EXPECT_EQ(status(), "Please wait...");
    EXPECT_EQ(ended, 1);
}

TEST_F(PickerWindowTest, TypedTextStandsForTheFirstLineWithThatIcaoOrThatText) {
    // Two lines share the code KSEA. Typing "ksea" takes the first of them, whatever the case;
    // only the full line text reaches the second. Blanks around " ensb " are ignored.
    store({named_airport("KSEA", "Seattle Tacoma Intl"), named_airport("BIKF", "Keflavik"),
           named_airport("KSEA", "Seattle Tacoma Old"),
           named_airport("ENSB", "Svalbard Longyear")});
    open_listed();
    const struct {
        const char* typed;
        const char* button;
        const char* chosen;
    } cases[] = {
        {"ksea", "set_departure", "KSEA - Seattle Tacoma Intl"},
        {"BIKF", "set_destination", "BIKF - Keflavik"},
        {" ensb ", "set_departure", "ENSB - Svalbard Longyear"},
        {"KSEA - Seattle Tacoma Old", "set_destination", "KSEA - Seattle Tacoma Old"},
    };
    // All cases type into one window, so each relies on the previous button press having emptied
    // the field; otherwise the texts would run together. The third case leaves ENSB as the
    // departure, which the checks after this loop expect to find unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::keyClicks(list()->lineEdit(), c.typed);
        click(c.button);
        EXPECT_EQ(std::string(c.button) == "set_departure" ? departure() : destination(), c.chosen);
        EXPECT_TRUE(list()->currentText().isEmpty());
    }
    EXPECT_TRUE(recorder.messages.empty());

    // Text that stands for nothing is answered and changes no box; blanks are not worth a word.
    for (const char* unknown : {"KXYZ", "seattle", "KSEA - Seattle"}) {
        SCOPED_TRACE(unknown);
        recorder.messages.clear();
        QTest::keyClicks(list()->lineEdit(), unknown);
        click("set_departure");
        EXPECT_EQ(departure(), "ENSB - Svalbard Longyear");
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, unknown_airport_message(unknown));
        EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Warning);
    }
    recorder.messages.clear();
    // Blanks alone count as nothing typed, so there is no warning and the box keeps its airport.
    QTest::keyClicks(list()->lineEdit(), "   ");
    click("set_departure");
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(departure(), "ENSB - Svalbard Longyear");
}

// The database changed under the picker: a box whose line is gone keeps the airport it loaded
// before, and the chart opens on that.
TEST_F(PickerWindowTest, GetAirportWithAnUnmatchedBoxKeepsTheEarlierRecord) {
    store({named_airport("KSEA", "Seattle Tacoma Intl", 47.4),
           named_airport("BIKF", "Keflavik", 63.9)});
    open_listed();
    // These stand for airports loaded earlier. They are in neither version of the database, so
    // finding one in the chart proves that it was kept and not read.
    state.departure_airport = named_airport("LOAR", "Altlichtenwarth", 48.6);
    state.destination_airport = named_airport("SCCI", "Punta Arenas", -53.0);
    select(0);
    click("set_departure");
    select(1);
    click("set_destination");
    // The boxes already hold the KSEA and BIKF lines when the file is replaced by one with BIKF
    // alone. KSEA then matches no record and LOAR stays, while BIKF is read again and its latitude
    // goes from 63.9 to 64.0, so the list's older data is not what the chart gets.
    std::filesystem::remove(std::filesystem::path(state.program_folder) / "world_airports.dat");
    store({named_airport("BIKF", "Keflavik", 64.0)});
    click("get_airport");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->departure, named_airport("LOAR", "Altlichtenwarth", 48.6));
    EXPECT_EQ(chart->destination.icao, "BIKF");
    EXPECT_EQ(chart->destination.latitude, 64.0);
    // The state is updated along with the chart, so a picker opened later would start from the
    // same record.
    EXPECT_EQ(state.destination_airport, chart->destination);
}

TEST_F(PickerWindowTest, TypingCompletesOnTheIcaoAndOnWordsOfTheName) {
    store({named_airport("KSEA", "Seattle Tacoma Intl"),
           named_airport("KBFI", "Boeing Field King Co Intl"),
           named_airport("LOAR", "Altlichtenwarth")});
    open_listed();
    list()->lineEdit()->selectAll();
    // Only "King" in the KBFI line contains these letters, and no code does, so a single
    // completion must remain.
    QTest::keyClicks(list()->lineEdit(), "kin");
    QCompleter* completer = list()->completer();
    ASSERT_NE(completer, nullptr);
    // The completer's own model is already narrowed to the matches, so its row count is the number
    // of completions.
    QAbstractItemModel* completions = completer->model();
    ASSERT_EQ(completions->rowCount(), 1);
    EXPECT_EQ(completions->index(0, 0).data().toString(), "KBFI - Boeing Field King Co Intl");

    // Choosing the completion selects its line, which a box then takes.
    emit completer->activated(completions->index(0, 0).data().toString());
    click("set_departure");
    EXPECT_EQ(departure(), "KBFI - Boeing Field King Co Intl");
}

// With the completions shown, the first click on a button acts: as the desktop delivers it, the
// click first reaches the open pop-up.
TEST_F(PickerWindowTest, TheFirstClickBesideTheCompletionsActs) {
    store({named_airport("KSEA", "Seattle Tacoma Intl"), named_airport("BIKF", "Keflavik")});
    open_listed();
    // The completions show only for a line edit that has the focus, which needs an active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    list()->lineEdit()->setFocus();
    QTest::keyClicks(list()->lineEdit(), "ksea");
    QWidget* popup = list()->completer()->popup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
    QPushButton* set = child<QPushButton>("set_departure");
    // Sent to the native window at the button's centre, so that Qt routes it through the open
    // pop-up first. The position has to be mapped from the button to the window.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      set->mapTo(window.data(), set->rect().center()));
    // One click must do both: close the completions and press the button.
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(departure(), "KSEA - Seattle Tacoma Intl");
}

// A first run: the picker hosts the scan, one file per Scan_Bgls tick.
class PickerScanTest : public PickerWindowTest {
protected:
    // Replaces the base set-up instead of adding to it: the state comes from the simulated world,
    // whose program folder has settings but no airport database yet. TearDown is still the base's.
    void SetUp() override {
        state = world.first_run_state();
        state.settings =
            settings::default_settings(world.fs_path(), settings::SimulatorVersion::Fs2002);
        ASSERT_TRUE(settings::create_settings(state.program_folder, state.settings));
    }

    testing::SimWorld world;
};

TEST_F(PickerScanTest, AFirstRunScansThenListsTheNewDatabase) {
    world.write_bgl("Scenery/World/scenery/one.bgl",
                    {{"KSEA", "Seattle Tacoma Intl"}, {"KBFI", "Boeing Field King Co Intl"}});
    world.write_bgl("Scenery/World/scenery/two.bgl", {{"BIKF", "Keflavik"}});
    world.write_library({{"World Airports", "Scenery\\World"}});
    open();
    // Unlike open_listed(), this does not end at "Done": the call returns with the scan only
    // started, and the files are read by later timer ticks.
    fire(window->read_sceneries_paths());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, session::first_run_message);
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(window->scan_bgls().isActive());
    // Qt's default timers are coarse and may drift from the interval asked for.
    EXPECT_EQ(window->scan_bgls().timerType(), Qt::PreciseTimer);
    // The inputs are off during the scan, the close button included; they come back once the list
    // is ready.
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_FALSE(child<QPushButton>("close_program")->isEnabled());
    // One more than the two files, so the bar is not yet full when the last file is read. The text
    // counts files and still says "of 2".
    EXPECT_EQ(child<QProgressBar>("progress_bar")->maximum(), 3);

    // Waiting runs the event loop, which is what lets the scan timer tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "Done"; }, 5000));
    EXPECT_FALSE(window->scan_bgls().isActive());
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, session::scan_success_message);
    EXPECT_EQ(recorder.messages[1].icon, platform::MessageIcon::Information);
    // Two airports from one.bgl and one from two.bgl; the settings must record the same number.
    EXPECT_EQ(lines().size(), 3u);
    EXPECT_FALSE(state.first_run);
    EXPECT_EQ(state.settings.airport_count, 3);
    EXPECT_TRUE(list()->isEnabled());
    EXPECT_EQ(child<QProgressBar>("progress_bar")->value(), 0) << "back to 0 after Done";
    EXPECT_EQ(child<QProgressBar>("progress_bar")->maximum(), 3);
    EXPECT_EQ(child<QProgressBar>("progress_bar")->text(), "0 of 2 files");
}

// More files than the bar has pixels: it is painted only when its filled width moves, and its
// text counts the files it was painted at.
TEST_F(PickerScanTest, TheBarIsPaintedWhenItsWidthMovesAndCountsTheFiles) {
    constexpr int files = 1000;
    for (int i = 0; i < files; ++i) {
        world.write_bgl("Scenery/World/scenery/f" + std::to_string(i) + ".bgl",
                        {{"KA" + std::to_string(i), "A"}});
    }
    world.write_library({{"World Airports", "Scenery\\World"}});
    open();
    QProgressBar* bar = child<QProgressBar>("progress_bar");
    // The test means something only if several files share a pixel; with a bar wider than that,
    // each file could move the fill.
    ASSERT_LT(bar->width(), files);
    std::vector<QString> texts;
    // The text is read inside the signal, because it must already match the new value when the bar
    // is painted.
    QObject::connect(bar, &QProgressBar::valueChanged, [&] { texts.push_back(bar->text()); });
    fire(window->read_sceneries_paths());
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "Done"; }, 10000));
    ASSERT_GE(texts.size(), 3u);
    EXPECT_LT(texts.size(), static_cast<std::size_t>(files) / 2);
    // About one change for each pixel of width, with a little room for changes such as the closing
    // reset to 0.
    EXPECT_LE(texts.size(), static_cast<std::size_t>(bar->width()) + 2);
    // The last file must show even if the fill did not move for it, so the count reaches 1000
    // before the reset.
    EXPECT_EQ(texts[texts.size() - 2], "1000 of 1000 files");
    EXPECT_EQ(texts.back(), "0 of 1000 files");
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(PickerScanTest, StatusesMessagesAndTheBarComeInTheirOrder) {
    world.write_bgl("Scenery/World/scenery/one.bgl", {{"KSEA", "Seattle Tacoma Intl"}});
    world.write_library({{"World Airports", "Scenery\\World"}});
    open();
    std::vector<std::string> events;
    QObject::connect(child<QLineEdit>("status_box"), &QLineEdit::textChanged,
                     [&](const QString& text) { events.push_back(text.toStdString()); });
    QObject::connect(child<QProgressBar>("progress_bar"), &QProgressBar::valueChanged,
                     [&](int value) {
                         // Notes whether the inputs are on at the moment the bar moves: they must
                         // be back before it returns to 0.
                         events.push_back("bar " + std::to_string(value) +
                                          (list()->isEnabled() ? ", inputs on" : ", inputs off"));
                     });
    // Takes the place of the recorder for this test, so that messages fall into the same sequence
    // as the status and the bar.
    platform::set_message_sink([&](const std::string& text, platform::MessageIcon) {
        events.push_back(text == session::first_run_message ? "first-run message"
                                                            : "final message");
    });
    fire(window->read_sceneries_paths());
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "Done"; }, 5000));
    // The sink refers to the local event list, so it has to be removed before the test body ends.
    platform::set_message_sink({});
    EXPECT_EQ(events,
              (std::vector<std::string>{"Magdec.bgl File", "Scenery.cfg File", "first-run message",
                                        "World Airports", "bar 1, inputs off",
                                        "Updating Configuration...", "final message",
                                        "Reading Database Files...", "Done", "bar 0, inputs on"}));
}

TEST_F(PickerScanTest, AScanThatCouldNotReadTheLibraryWarnsAndStillFinishes) {
    // No scenery library is written in this test, so the scan has nothing to read its areas from.
    open();
    fire(window->read_sceneries_paths());
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "Done"; }, 5000));
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].icon, platform::MessageIcon::Warning);
    EXPECT_NE(recorder.messages[1].text.find("scenery.cfg"), std::string::npos);
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(list()->isEnabled());
}

TEST_F(PickerScanTest, ClosingDuringTheScanDeletesThePartialDatabase) {
    // Twenty files at one per tick leave the scan unfinished when the temporary database first
    // appears.
    for (int i = 0; i < 20; ++i) {
        world.write_bgl("Scenery/World/scenery/f" + std::to_string(i) + ".bgl",
                        {{"KA" + std::to_string(i), "A"}});
    }
    world.write_library({{"World Airports", "Scenery\\World"}});
    open();
    fire(window->read_sceneries_paths());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return world.root().exists("program/world_airports.tmp"); }, 5000));
    const QString scanning = status();
    ASSERT_NE(scanning, "Done");
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->close();
    // Only a listed picker says "Please wait..." as it closes.
    EXPECT_EQ(status(), scanning);
    // The timer must stop with the window, or a later tick would go on with a scan whose file is
    // gone.
    EXPECT_FALSE(window->scan_bgls().isActive());
    // Neither the temporary file nor a database under the final name may stay, so a part of the
    // airports is never taken for the full list.
    EXPECT_FALSE(world.root().exists("program/world_airports.tmp"));
    EXPECT_FALSE(world.root().exists("program/world_airports.dat"));
    EXPECT_EQ(ended, 1);
    // Only the first-run message was shown; a scan broken off reports neither success nor a
    // warning.
    EXPECT_EQ(recorder.messages.size(), 1u);
}

} // namespace
} // namespace velquist::picker
