// SPDX-License-Identifier: GPL-3.0-or-later
// The road of a first run on the demo simulator folder, offscreen: splash, purge, setup, the
// picker's scan, the list, the two chosen records loaded; checked against velquist-db.
#include "app/setup_window.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "e2e/run_tool.h"
#include "picker/picker_window.h"
#include "platform/ansi_text.h"
#include "session/scan_driver.h"
#include "settings/settings_record.h"
#include "support/fire_timer.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace velquist {
namespace {

using testing::fire;

using airportdb::AirportRecord;
using testing::run_tool;

// Drives startup, the setup window and the picker through one run inside the test process, then
// holds the results against what the separate velquist-db program prints and writes. Each step
// needs the one before it: setup creates the settings, the picker's scan fills the database, and
// the clicks pick records from the list that scan produced. Messages are checked by their position
// in the recorder, so their order is part of what is tested. The small helpers bring both sides to
// the same form, UTF-8 text split into lines.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The newline at the end of the output adds no empty entry: "a\nb\n" gives two lines, so
        // the result can equal the picker's rows one for one.
        lines.push_back(line);
    }
    return lines;
}

// Records and picker lines hold Windows-1252 text while velquist-db prints UTF-8; without this
// step a name with an accent would differ although it is the same.
std::string utf8(const std::string& cp1252) {
    return platform::cp1252_to_utf8(cp1252);
}

// The fields a chart reads, compared with the record velquist-db dumps for the same line; the
// dump gives texts as UTF-8.
void expect_same_record(const AirportRecord& loaded, const nlohmann::json& dumped) {
    // at() throws when a key is absent, so a field dropped from the dump fails the test instead of
    // comparing as null.
    EXPECT_EQ(dumped.at("icao"), utf8(loaded.icao));
    EXPECT_EQ(dumped.at("name"), utf8(loaded.name));
    EXPECT_EQ(dumped.at("next_pos"), loaded.next_pos);
    EXPECT_EQ(dumped.at("latitude"), loaded.latitude);
    EXPECT_EQ(dumped.at("longitude"), loaded.longitude);
    EXPECT_EQ(dumped.at("elevation_ft"), loaded.elevation_ft);
    EXPECT_EQ(dumped.at("freq_tower"), utf8(loaded.freq_tower));
    EXPECT_EQ(dumped.at("runway_count"), loaded.runway_count);
    EXPECT_EQ(dumped.at("taxi_point_count"), loaded.taxi_point_count);
    EXPECT_EQ(dumped.at("parking_count"), loaded.parking_count);
    EXPECT_EQ(dumped.at("taxi_path_count"), loaded.taxi_path_count);
    // An airport without runways has no element 0, and at(0) would throw. Only the first runway is
    // compared in detail; the others are covered by the count alone.
    if (loaded.runway_count > 0) {
        const auto& runway = dumped.at("runways").at(0);
        EXPECT_EQ(runway.at("designator"), utf8(loaded.runways.elements.at(0).designator));
        EXPECT_EQ(runway.at("mag_heading"), loaded.runways.elements.at(0).mag_heading);
        EXPECT_EQ(runway.at("ils_freq"), utf8(loaded.runways.elements.at(0).ils_freq));
    }
}

TEST(FirstRun, FromTheSplashToTheLoadedRecords) {
    testing::MessageRecorder recorder;
    testing::TempFolder program;
    // Stale files from an earlier installation: the first run purges them.
    program.write("world_airspaces.dat", "old");
    program.write("all_fs_airports.dat", "old");
    // Startup is handed no program folder and works in the current directory, so this must come
    // before it is built and begun.
    testing::CurrentDirectory cwd(program.path());
    session::AppState state;
    int ended = 0;
    // Stays empty until the callback below runs, which makes it the proof that two records were
    // handed over. The pair holds copies, so they can be read after the callback returns.
    std::optional<std::pair<AirportRecord, AirportRecord>> loaded;
    // Both callbacks capture locals by reference; these are declared earlier and so outlive
    // startup.
    app::Startup startup(
        state, [&] { ++ended; },
        [&](session::AppState&, const AirportRecord& departure, const AirportRecord& destination,
            const app::ChartExits&) { loaded.emplace(departure, destination); });
    startup.begin();

    // The timer is fired by hand, so the test doesn't wait for the splash; the purge and the
    // opening of setup must be done when this returns.
    fire(startup.splash()->timer());
    EXPECT_FALSE(program.exists("world_airspaces.dat"));
    EXPECT_FALSE(program.exists("all_fs_airports.dat"));
    app::SetupWindow* setup = startup.setup();
    ASSERT_NE(setup, nullptr);
    setup->browse_to(QString::fromStdString(VELQUIST_DEMO_SIM));
    QTest::mouseClick(setup->findChild<QPushButton*>("next_step"), Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Settings file created successfully!");

    // The cast gives null if startup opened some other kind of window, which the next check
    // catches.
    auto* picker = qobject_cast<picker::PickerWindow*>(startup.picker());
    ASSERT_NE(picker, nullptr);
    auto* status = picker->findChild<QLineEdit*>("status_box");
    fire(picker->read_sceneries_paths());
    // The lower bound only protects the index below; the exact number is checked once the scan is
    // done.
    ASSERT_GE(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, session::first_run_message);
    // qWaitFor keeps the event loop running while it polls, so the scan can go on and update the
    // box; after 20 seconds it gives up and the test stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == "Done"; }, 20000));
    ASSERT_EQ(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[2].text, session::scan_success_message);
    EXPECT_FALSE(state.first_run);

    // The list holds every airport of the database, as velquist-db lists it.
    const auto listed = run_tool(VELQUIST_DB, {"list", "--program-folder", program.str()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> lines;
    for (int row = 0; row < picker->airports().rowCount(); ++row) {
        lines.push_back(utf8(picker->airports().line(row)));
    }
    EXPECT_EQ(lines, split_lines(listed.out));
    // Two empty lists would also compare equal above, so a minimum is asked for; it also makes
    // front() and back() below valid.
    ASSERT_GE(lines.size(), 6u);

    // The settings file holds the count of the scan.
    const auto settings = settings::load_settings(program.str() + "/vlq_config.cfg");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->airport_count, static_cast<std::int32_t>(lines.size()));
    EXPECT_EQ(settings->fs_path, VELQUIST_DEMO_SIM);

    // velquist-db scan of the same folder writes the same database, byte for byte.
    testing::TempFolder other;
    const auto scanned =
        run_tool(VELQUIST_DB, {"scan", VELQUIST_DEMO_SIM, "--program-folder", other.str()});
    ASSERT_EQ(scanned.status, 0) << scanned.err;
    EXPECT_EQ(other.read("world_airports.dat"), program.read("world_airports.dat"));

    auto* list = picker->findChild<QComboBox*>("airport_list");
    // The first and last entries are chosen because they pair with lines.front() and lines.back()
    // in the checks that follow.
    list->setCurrentIndex(0);
    QTest::mouseClick(picker->findChild<QPushButton*>("set_departure"), Qt::LeftButton);
    list->setCurrentIndex(list->count() - 1);
    QTest::mouseClick(picker->findChild<QPushButton*>("set_destination"), Qt::LeftButton);
    QTest::mouseClick(picker->findChild<QPushButton*>("get_airport"), Qt::LeftButton);
    // There is no wait after the click, so the records must be handed over before the click
    // returns.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(utf8(airportdb::line_text(loaded->first)), lines.front());
    EXPECT_EQ(utf8(airportdb::line_text(loaded->second)), lines.back());
    for (const auto& [record, line] :
         {std::pair{loaded->first, lines.front()}, std::pair{loaded->second, lines.back()}}) {
        SCOPED_TRACE(line);
        const auto dumped =
            run_tool(VELQUIST_DB, {"dump", "--program-folder", program.str(), line});
        ASSERT_EQ(dumped.status, 0) << dumped.err;
        expect_same_record(record, nlohmann::json::parse(dumped.out));
    }
}

} // namespace
} // namespace velquist
