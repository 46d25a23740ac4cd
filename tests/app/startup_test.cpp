// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_database.h"
#include "app/command_line.h"
#include "app/setup_window.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "picker/picker_window.h"
#include "platform/paths.h"
#include "settings/settings_record.h"
#include "support/airport_records.h"
#include "support/fire_timer.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace velquist::app {
namespace {

using testing::fire;
using testing::named_airport;

using testing::TempFolder;

// Runs the program's start in temporary folders, where the files present decide what follows the
// splash: the first-run setup, the airport picker, a chart asked for on the command line, or an
// error that ends the program. Startup takes the shared state and a callback that the tests count
// in ended. A chart request has to be made before begin, and nothing is decided until the splash
// timer fires, which the tests trigger by hand. RequestedChart supplies a working folder, and
// DamagedSettings builds on it by cutting the settings file short. The last test covers the
// command line that such a chart request comes from.
TEST(Startup, SplashShowsThenAFirstRunOpensTheSetup) {
    testing::MessageRecorder recorder;
    TempFolder dir;
    // The database lies here without a settings file, which still counts as a first run. The old
    // file has to be gone by the time the setup shows.
    dir.write("world_airports.dat", "stale");
    // Declared after dir, so it is destroyed before the folder it points into. The same order is
    // kept wherever the two appear together.
    testing::CurrentDirectory cwd(dir.path());
    session::AppState state;
    int ended = 0;
    Startup startup(state, [&] { ++ended; });
    startup.begin();

    SplashWindow* splash = startup.splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->windowTitle(), "Velquist v3.0");
    EXPECT_EQ(splash->findChild<QLabel*>("heading")->text(), "VELQUIST VERSION 3.0");
    EXPECT_EQ(splash->timer().interval(), 3000);
    EXPECT_TRUE(splash->timer().isActive());

    fire(splash->timer());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(state.first_run);
    EXPECT_FALSE(dir.exists("world_airports.dat"));
    ASSERT_NE(startup.setup(), nullptr);
    EXPECT_TRUE(startup.setup()->isVisible());
    EXPECT_EQ(state.program_folder, dir.str());
    // The test deletes the window itself on the next line, so delete-on-close is switched off
    // first to leave one deletion only.
    startup.setup()->setAttribute(Qt::WA_DeleteOnClose, false);
    delete startup.setup();
}

// The program names its own files from the folder's text, which would name another folder.
TEST(Startup, AProgramFolderWindows1252CannotNameEndsTheProgramWithItsName) {
    testing::MessageRecorder recorder;
    TempFolder dir;
    const std::filesystem::path folder = dir.path() / testing::utf8_path("\xCE\xA9");
    std::filesystem::create_directory(folder);
    testing::CurrentDirectory cwd(folder);
    session::AppState state;
    int ended = 0;
    Startup startup(state, [&] { ++ended; });
    startup.begin();
    fire(startup.splash()->timer());
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Error);
    // The folder's one odd character takes two bytes in UTF-8 but shows as a single question mark,
    // so the message has to be built from the converted name and not from the raw bytes.
    EXPECT_NE(recorder.messages[0].text.find(
                  "the folder " + platform::shown_path(dir.str() + "/?") + " holds characters"),
              std::string::npos)
        << recorder.messages[0].text;
    EXPECT_EQ(startup.setup(), nullptr);
    // The stop has to come before any file is written, since a file named from the converted text
    // would land in a different folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(Startup, ANormalStartLoadsTheSettings) {
    TempFolder dir;
    auto record = settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
    // The whole record is compared at the end, so this count has to come back through the encoded
    // file along with the simulator folder and version.
    record.airport_count = 77;
    dir.write("vlq_config.cfg", settings::encode_settings(record));
    // Two letters are no airport record. This path depends on the database being there, not on
    // what it holds.
    dir.write("world_airports.dat", "db");
    dir.write("velquist.ini", "[General]\nchart_style=classic\n");
    testing::CurrentDirectory cwd(dir.path());
    session::AppState state;
    int ended = 0;
    Startup startup(state, [&] { ++ended; });
    startup.begin();
    fire(startup.splash()->timer());
    EXPECT_FALSE(state.first_run);
    EXPECT_EQ(state.preferences.chart_style, settings::ChartStyle::Classic);
    EXPECT_EQ(startup.setup(), nullptr);
    EXPECT_EQ(state.settings, record);
}

// A program folder with its settings file and a database; the chart opener only records.
class RequestedChart : public ::testing::Test {
protected:
    void SetUp() override {
        const auto record =
            settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
        dir.write("vlq_config.cfg", settings::encode_settings(record));
        // KSEA is stored twice, with BIKF between, so that a lookup by ICAO has to choose between
        // two records that differ only in latitude. Appending keeps this order, and the tests rely
        // on it.
        for (auto a : {named_airport("KSEA", "Seattle Tacoma Intl", 47.4),
                       named_airport("BIKF", "Keflavik", 63.9),
                       named_airport("KSEA", "Seattle Tacoma Intl", 47.5)}) {
            ASSERT_TRUE(airportdb::append_airport(dir.str(), a));
        }
    }

    // Goes through the splash in one call. The chart opener stores both airports and the exits it
    // is handed instead of opening a window, so a test can count the charts and later leave one
    // through its exits.
    void start(std::optional<ChartRequest> request) {
        startup = std::make_unique<Startup>(
            state, [this] { ++ended; },
            [this](session::AppState&, airportdb::AirportRecord departure,
                   airportdb::AirportRecord destination, ChartExits chart_exits) {
                opened.emplace_back(std::move(departure), std::move(destination));
                exits = std::move(chart_exits);
            });
        // The request must be in place before begin and the timer, because the choice between
        // chart and picker is made when the splash ends.
        if (request) {
            startup->request_chart(*request);
        }
        startup->begin();
        fire(startup->splash()->timer());
    }

    void TearDown() override {
        if (startup && startup->picker()) {
            startup->picker()->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        // Startup's callbacks write to ended, opened and exits, which are declared after it and
        // would be destroyed before it. Resetting it here ends it while they still exist.
        startup.reset();
    }

    testing::MessageRecorder recorder;
    TempFolder dir;
    testing::CurrentDirectory cwd{dir.path()};
    session::AppState state;
    std::unique_ptr<Startup> startup;
    std::vector<std::pair<airportdb::AirportRecord, airportdb::AirportRecord>> opened;
    ChartExits exits;
    int ended = 0;
};

TEST_F(RequestedChart, OpensTheChartOnThoseAirportsInsteadOfThePicker) {
    // The lower-case departure has to find KSEA. Of its two records, 47.4 and 47.5, the later one
    // is opened.
    start(ChartRequest{"ksea", "BIKF"});
    EXPECT_EQ(startup->picker(), nullptr);
    EXPECT_TRUE(recorder.messages.empty());
    ASSERT_EQ(opened.size(), 1u);
    // The first line with the ICAO, then as "GET AIRPORT" loads it: the last record of that line.
    EXPECT_EQ(opened[0].first.latitude, 47.5);
    EXPECT_EQ(opened[0].second.icao, "BIKF");
    EXPECT_EQ(state.departure_airport, opened[0].first);

    // "Load Airports List" from that chart opens the picker, which lists the database.
    ASSERT_TRUE(exits.open_airport_list);
    exits.open_airport_list();
    auto* picker = qobject_cast<picker::PickerWindow*>(startup->picker());
    ASSERT_NE(picker, nullptr);
    fire(picker->read_sceneries_paths());
    // The picker lists records, not distinct airports: KSEA counts twice and BIKF once, which
    // makes three.
    EXPECT_EQ(picker->airports().rowCount(), 3);
    EXPECT_EQ(ended, 0);
}

TEST_F(RequestedChart, AnUnknownIcaoIsAnsweredAndThePickerOpens) {
    // The departure is known and only the destination is not. One bad ICAO is enough to drop the
    // chart, and the start then goes on to the picker instead of ending.
    start(ChartRequest{"KSEA", "KXYZ"});
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, picker::unknown_airport_message("KXYZ"));
    EXPECT_NE(startup->picker(), nullptr);
}

TEST_F(RequestedChart, WithoutADatabaseTheFirstRunSetupComesFirst) {
    // The settings file from SetUp stays, so a missing database alone is enough to bring up the
    // setup. The request is then dropped without a message, even though its airports cannot be
    // looked up.
    std::filesystem::remove(dir.path() / "world_airports.dat");
    start(ChartRequest{"KSEA", "KSEA"});
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(recorder.messages.empty());
    ASSERT_NE(startup->setup(), nullptr);
    EXPECT_TRUE(startup->setup()->isVisible());
    startup->setup()->setAttribute(Qt::WA_DeleteOnClose, false);
    delete startup->setup();
}

// A damaged settings file beside a database of three airports: one message, the setup again, and
// the database kept when the same simulator folder is chosen.
class DamagedSettings : public RequestedChart {
protected:
    void SetUp() override {
        RequestedChart::SetUp();
        sim = dir.make_folder("Fs2002");
        // The executables are empty files. The setup accepts both folders all the same, so the
        // tests need no real simulator.
        dir.write("Fs2002/FS2002.EXE", "");
        dir.make_folder("Other");
        dir.write("Other/FS2002.EXE", "");
        const auto whole = settings::encode_settings(
            settings::default_settings(sim.string(), settings::SimulatorVersion::Fs2002));
        // Dropping the last ten bytes leaves a file that exists but cannot be decoded, which is a
        // different case from a missing one. The bytes are kept to compare with the files on disk
        // later.
        damaged.assign(whole.begin(), whole.end() - 10);
        dir.write("vlq_config.cfg", damaged);
        start(std::nullopt);
    }

    // Types the folder and clicks the button as a user would, so the setup's own checks run. The
    // assertion only leaves this helper, not the test that called it, and both widgets are found
    // by object name, so renaming them breaks it.
    void choose(const std::filesystem::path& folder) {
        ASSERT_NE(startup->setup(), nullptr);
        startup->setup()
            ->findChild<QLineEdit*>("path_box")
            ->setText(QString::fromStdString(folder.string()));
        QTest::mouseClick(startup->setup()->findChild<QPushButton*>("next_step"), Qt::LeftButton);
    }

    std::filesystem::path sim;
    std::vector<std::uint8_t> damaged;
};

TEST_F(DamagedSettings, TheSameFolderKeepsTheDatabaseWithoutAScan) {
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_NE(recorder.messages[0].text.find("could not be read"), std::string::npos);
    EXPECT_EQ(dir.read("vlq_config.cfg.damaged"), damaged);
    EXPECT_TRUE(dir.exists("world_airports.dat"));
    choose(sim);
    EXPECT_FALSE(state.first_run);
    auto* picker = qobject_cast<picker::PickerWindow*>(startup->picker());
    ASSERT_NE(picker, nullptr);
    fire(picker->read_sceneries_paths());
    EXPECT_EQ(picker->airports().rowCount(), 3);
    const auto stored = settings::load_settings((dir.path() / "vlq_config.cfg").string());
    ASSERT_TRUE(stored);
    // The new settings take their count from the three records kept in the database, as no scan
    // has run to supply one.
    EXPECT_EQ(stored->airport_count, 3);
    EXPECT_EQ(stored->fs_path, sim.string());
}

TEST_F(DamagedSettings, AnotherFolderScansAfresh) {
    choose(dir.path() / "Other");
    EXPECT_TRUE(state.first_run);
    // The old airports belong to another simulator folder, so the database goes and the start
    // counts as a first run again.
    EXPECT_FALSE(dir.exists("world_airports.dat"));
    EXPECT_NE(startup->picker(), nullptr);
}

TEST_F(DamagedSettings, AnAbandonedSetupKeepsBothFiles) {
    ASSERT_NE(startup->setup(), nullptr);
    startup->setup()->close();
    EXPECT_EQ(ended, 1);
    // Closing the setup without a choice ends the program with the damaged file still in place and
    // the database untouched, so the next start can offer the same choice again.
    EXPECT_EQ(dir.read("vlq_config.cfg"), damaged);
    EXPECT_TRUE(dir.exists("world_airports.dat"));
}

TEST(CommandLine, DepartureAndDestinationOptions) {
    const struct {
        std::vector<const char*> args;
        std::optional<std::pair<std::string, std::string>> chart;
        std::optional<int> exit_code;
    } cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--departure", "ksea"}, std::pair{"ksea", "ksea"}, std::nullopt},
        {{"--departure", "KSEA", "--destination", "BIKF"}, std::pair{"KSEA", "BIKF"}, std::nullopt},
        {{"--departure=KBFI"}, std::pair{"KBFI", "KBFI"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"velquist"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // The argument counts are 1, 3, 5 and 2, so the size alone tells which case failed.
        SCOPED_TRACE(argv.size());
        const CommandLine line = parse_command_line(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.exit_code, c.exit_code);
        ASSERT_EQ(line.chart.has_value(), c.chart.has_value());
        if (c.chart) {
            EXPECT_EQ(line.chart->departure, c.chart->first);
            EXPECT_EQ(line.chart->destination, c.chart->second);
        }
    }
}

} // namespace
} // namespace velquist::app
