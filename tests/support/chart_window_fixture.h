// SPDX-License-Identifier: GPL-3.0-or-later
// A chart window on a small test field, with a settings file, its own simulator sockets and the
// message boxes recorded.
#pragma once

#include "chart/chart_window.h"
#include "platform/canvas.h"
#include "platform/sim_transport_posix.h"
#include "platform/sim_transport_posix_access.h"
#include "session/app_state.h"
#include "settings/settings_record.h"
#include "simlink/sim_link.h"
#include "support/chart_fixture.h"
#include "support/fire_timer.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace velquist::testing {

// On the box of square_view(), where a pixel is 0.00002 degrees, the taxi points lie at x = 250
// and 750 and the runway runs from x = 100 to 900. Only end 09 has an ILS frequency; end 27 is
// left with the empty default.
inline airportdb::AirportRecord departure_airport() {
    return AirportBuilder()
        .named("LSTF", "Test Field")
        .at(47.0, 8.0)
        .point(47.0, 7.995)
        .point(47.0, 8.005)
        .parking("G1", 47.004, 8.004)
        .path(0, 0, 1, "A")
        .runway(testing::runway("09", "27", 47.002, 7.992, 47.002, 8.008, 92, 272, "110.3"))
        .build();
}

// Has a name and a position only. Without runway() calls, build() adds no spare runway either.
inline airportdb::AirportRecord destination_airport() {
    return AirportBuilder().named("YSSY", "Sydney").at(-33.9461, 151.1772).build();
}

// Each test gets its own folder, settings file, transport and link, but no window until it calls
// open(). The window is driven through its child widgets, found by object name, and its effects
// are read back from the view, the drawn surface, the saved file, the recorded messages and the
// two callback counters.
class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.make_folder("program");
        state.program_folder = (folder.path() / "program").string();
        state.settings =
            settings::default_settings("C:\\Fs2002", settings::SimulatorVersion::Fs2002);
        // Switched off before the settings are written below, so the file and the state in memory
        // start out equal.
        state.settings.display.follow_aircraft = settings::vb_false;
        // The window's behaviour is checked on the chart drawn as it has always been; the tests
        // of the Clear style choose it.
        state.preferences.chart_style = settings::ChartStyle::Classic;
        // A failed assertion here ends SetUp, and the test body is skipped. TearDown still runs,
        // with no window opened.
        ASSERT_TRUE(settings::create_settings(state.program_folder, state.settings));
        sockets = (folder.path() / "sockets").string();
        ASSERT_TRUE(platform::make_private_directory(sockets));
        // The transport comes before the link that is built on it. Members are destroyed in
        // reverse order of declaration, so the link also goes first.
        transport = std::make_unique<platform::PosixSimTransport>(sockets);
        link = std::make_unique<simlink::SimLink>(*transport);
    }

    void TearDown() override {
        // The QPointer turns null by itself if the window was already deleted during the test, so
        // nothing is deleted twice.
        if (window) {
            // The window is deleted directly on the next line, so closing must no longer trigger a
            // deletion of its own.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window.data();
        }
    }

    // Opens the chart and waits for the link's first answer: connected, or a message that it
    // is not.
    void open(simlink::SimLink& with) {
        // Counted before the window opens, because a message may already arrive during the call.
        // Comparing with this number also keeps messages from an earlier open() from ending the
        // wait.
        const std::size_t messages = recorder.messages.size();
        window = chart::open_chart_window(
            {state.program_folder, state.settings, state.magvar_grid, state.preferences,
             wine_bridge_launcher},
            departure_airport(), destination_airport(), with, [this] { ++ended; },
            [this] { ++airport_lists; });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The null check must stand first, as the window can vanish while events are
                // processed. A successful wait therefore does not promise that a window is still
                // there.
                return window.isNull() || window->simulator_link() == settings::vb_true ||
                       recorder.messages.size() > messages;
            },
            5000));
    }
    void open() { open(*link); }
    // Runs a refresh now and waits until the values it asked the link for have come back.
    void refresh() {
        // fire() only waits for the timer's timeout. The answers may still be on their way, hence
        // the second wait.
        fire(*refresher());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->refresh_pending(); }, 5000));
    }

    template <typename T> T* child(const char* name) const {
        // A missing child is reported by name and null is returned, since a fatal assertion cannot
        // be used in a function that returns a value. The helpers below use the result without
        // checking it.
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTimer* refresher() const { return child<QTimer>("Chart_Refresher"); }
    QTimer* key_checker() const { return child<QTimer>("KeyPress_Checker"); }
    QString zoom_text() const { return child<QLabel>("zoom_label")->text(); }
    void press(const char* button) {
        // Goes through a mouse event instead of calling a slot, so a disabled button does not
        // react.
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    void trigger(const char* action) { child<QAction>(action)->trigger(); }
    QWidget* area() const { return child<QWidget>("chart_area"); }

    double centre_lon() const { return (window->view().view_left + window->view().view_right) / 2; }
    double centre_lat() const { return (window->view().view_top + window->view().view_bottom) / 2; }
    double box_width() const { return window->view().view_right - window->view().view_left; }

    int pixels_of(platform::Rgb colour) const {
        const QImage& image = window->surface();
        // Compared without the alpha byte and only for exact equality: pixels blended at a
        // smoothed edge are not counted.
        const QRgb wanted = qRgb(colour.red, colour.green, colour.blue);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF) ? 1 : 0;
            }
        }
        return count;
    }

    std::optional<settings::SettingsRecord> saved_settings() const {
        // Reads the file from disk, so it shows what was really saved and not what state.settings
        // holds.
        return settings::load_settings((folder.path() / "program" / "vlq_config.cfg").string());
    }

    // Declared first and so destroyed last: the sockets of the transport and the settings file lie
    // inside it.
    TempFolder folder;
    std::string sockets;
    session::AppState state;
    std::unique_ptr<platform::PosixSimTransport> transport;
    std::unique_ptr<simlink::SimLink> link;
    std::filesystem::path wine_bridge_launcher;
    MessageRecorder recorder;
    // Observes the window without owning it. TearDown deletes it while the link and the transport
    // still exist.
    QPointer<chart::ChartWindow> window;
    int ended = 0;
    int airport_lists = 0;
};

} // namespace velquist::testing
