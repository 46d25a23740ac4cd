// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/aircraft_symbol.h"
#include "chart/chart_renderer.h"
#include "chart/chart_window.h"
#include "chart/clear_renderer.h"
#include "platform/qpainter_canvas.h"
#include "platform/sim_transport_posix.h"
#include "platform/sim_transport_posix_access.h"
#include "session/app_state.h"
#include "settings/settings_record.h"
#include "simlink/sim_link.h"
#include "support/chart_fixture.h"
#include "support/chart_window_fixture.h"
#include "support/fake_sim_transport.h"
#include "support/fire_timer.h"
#include "support/immutable_file.h"
#include "support/message_recorder.h"
#include "support/stand_in_process.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace velquist::chart {
namespace {

using testing::AirportBuilder;
using testing::MessageRecorder;
using testing::TempFolder;

using testing::ChartWindowTest;
using testing::departure_airport;
using testing::destination_airport;

constexpr char not_connected[] =
    "This program couldn't connect to the FS2002. Anyway this program will still display the "
    "currently airport's chart.";

// A host on which asking for the link fails outright.
class FailingTransport final : public platform::SimTransport {
public:
    std::uint32_t current_process_id() override { return 1; }
    // The one call that fails. The other overrides return neutral values, so the exception is what
    // the window has to cope with and not some odd result before it.
    platform::SimWindow find_window(std::string_view) override {
        throw platform::SimTransportUnavailable("no window manager");
    }
    platform::SimMessage register_message(std::string_view) override { return 0; }
    platform::SimAtom add_atom(std::string_view) override { return 0; }
    void delete_atom(platform::SimAtom) override {}
    platform::SimBlockCreation create_block(std::string_view, std::size_t) override { return {}; }
    std::uint8_t* map_block(platform::SimBlock) override { return nullptr; }
    void unmap_block(std::uint8_t*) override {}
    void close_block(platform::SimBlock) override {}
    platform::SimSendOutcome send_message(platform::SimWindow, platform::SimMessage, std::uintptr_t,
                                          std::intptr_t, std::chrono::milliseconds) override {
        return {};
    }
    void wait(std::chrono::milliseconds) override {}
};

TEST_F(ChartWindowTest, OpensAtStep37OnTheDepartureAirport) {
    open();
    EXPECT_EQ(window->windowTitle(), "LSTF Chart");
    EXPECT_EQ(zoom_text(), "ZoomRate: 37x");
    EXPECT_EQ(window->view().zoom_rate, 37);
    EXPECT_NEAR(centre_lon(), 8.0, 1e-9);
    EXPECT_NEAR(centre_lat(), 47.0, 1e-9);
    // The same figures as in the view's own tests at step 37: the opening box is the whole world
    // narrowed 36 times to 0.8 of its size.
    EXPECT_NEAR(box_width(), 0.1168, 0.00005);
    EXPECT_NEAR(window->view().view_top - window->view().view_bottom, 0.0584, 0.00005);
    EXPECT_EQ(window->current_airport(), departure_airport());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(refresher()->isActive());
    EXPECT_EQ(refresher()->interval(), 1000);
    EXPECT_TRUE(key_checker()->isActive());
    EXPECT_EQ(key_checker()->interval(), 1);
    EXPECT_EQ(child<QLabel>("pause_label")->text(), "");
    EXPECT_FALSE(child<QLabel>("pause_label")->autoFillBackground());
    EXPECT_EQ(child<QLabel>("altimeter_label")->text(), "Altimeter: 0");
    EXPECT_EQ(child<QLabel>("active_runway_label")->text(), "Active Runway: -None-");
    EXPECT_EQ(child<QPushButton>("Command2")->text(), "+");
    EXPECT_EQ(child<QPushButton>("Command3")->text(), "C");
    EXPECT_EQ(child<QPushButton>("Command4")->text(), "-");
    EXPECT_EQ(child<QAction>("dp_airpt_chrt")->text(), "Departure Airport's Chart");
    EXPECT_EQ(child<QAction>("dst_airpt_chrt")->text(), "Destination Airport's Chart");
    // The view is sized by the outer frame, title bar and borders included, not by the client
    // area. Code that turns a pointer position into a place must therefore use the area's size
    // instead.
    EXPECT_EQ(window->view().view_width_px, window->frameGeometry().width());
    EXPECT_EQ(window->view().view_height_px, window->frameGeometry().height());
    // The surface may be larger than the window but not smaller than 800 x 600, so comparisons
    // with it must go by its own size.
    EXPECT_GE(window->surface().width(), std::max(800, window->frameGeometry().width()));
    EXPECT_GE(window->surface().height(), std::max(600, window->frameGeometry().height()));
    EXPECT_EQ(ended, 0);
}

TEST_F(ChartWindowTest, WithoutTheSimulatorItWarnsAndKeepsTheSavedFollowing) {
    for (const std::int16_t saved : {settings::vb_false, settings::vb_true}) {
        SCOPED_TRACE(saved);
        recorder.messages.clear();
        // Both values are tried because a failed connection must leave the saved choice alone, on
        // as well as off. Testing one of them would miss code that forces the other.
        state.settings.display.follow_aircraft = saved;
        open();
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, not_connected);
        EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Warning);
        EXPECT_EQ(window->simulator_link(), settings::vb_false);
        EXPECT_EQ(child<QLabel>("link_status_label")->text(), "Simulator: not connected, retrying");
        EXPECT_EQ(state.settings.display.follow_aircraft, saved);
        EXPECT_EQ(window->display_options().follow_aircraft, saved);
        EXPECT_TRUE(refresher()->isActive());
        // Runs the fixture's clean-up by hand so that the next round can open a window again.
        // GoogleTest calls it once more after the body, so it has to stand being repeated.
        TearDown();
    }
}

TEST_F(ChartWindowTest, WithTheSimulatorFollowingIsSwitchedOn) {
    testing::StandInProcess stand_in(sockets, {});
    ASSERT_TRUE(stand_in.ready());
    open();
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(window->simulator_link(), settings::vb_true);
    EXPECT_EQ(child<QLabel>("link_status_label")->text(), "Simulator: connected");
    // The choice lives in two places, the application's settings and the options the window draws
    // with. Connecting must change both, or the chart and the saved file would disagree.
    EXPECT_EQ(state.settings.display.follow_aircraft, settings::vb_true);
    EXPECT_EQ(window->display_options().follow_aircraft, settings::vb_true);
    EXPECT_EQ(zoom_text(), "ZoomRate: 37x");

    window->close();
    // Closing may already have destroyed the window, which sets this guarded pointer to null, so
    // it is tested before it is used.
    EXPECT_EQ(window.isNull() ? settings::vb_false : window->simulator_link(), settings::vb_false);
    ASSERT_TRUE(saved_settings());
    EXPECT_EQ(saved_settings()->display.follow_aircraft, settings::vb_true);
}

TEST_F(ChartWindowTest, AFailureWhileOpeningEndsTheProgram) {
    FailingTransport failing;
    simlink::SimLink failing_link(failing);
    open(failing_link);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text,
              "Your Microsoft Windows Version doesn't support the current API used by this "
              "program. The program will shutdown.");
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Error);
    // The exception must not leave open(): it becomes one error message and one call to end the
    // program, with the window hidden and the refresh timer stopped so that no later tick works on
    // a half-opened window.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(refresher()->isActive());
}

TEST_F(ChartWindowTest, TheFirstRefreshDrawsTheChart) {
    open();
    // Opening draws at step 1, where only the name shows.
    EXPECT_EQ(pixels_of(runway_green), 0);
    // The refresh timer runs at 1000 ms, so three seconds leave room for its first tick on a slow
    // machine. The wait also runs the event loop that the timer needs.
    EXPECT_TRUE(QTest::qWaitFor([this] { return pixels_of(runway_green) > 0; }, 3000));
    EXPECT_GT(pixels_of(taxiway_grey), 0);
    EXPECT_GT(pixels_of(parking_brown), 0);
    EXPECT_GT(pixels_of(ils_yellow), 0);
}

TEST_F(ChartWindowTest, ZoomButtonsStepAndRedraw) {
    open();
    press("Command2");
    EXPECT_EQ(zoom_text(), "ZoomRate: 38x");
    // One step in gives 0.1168 * 0.8 = 0.0934 degrees.
    EXPECT_NEAR(box_width(), 0.1168 * 0.8, 0.00005);
    // No events were processed since the press, so the green can only come from the button's own
    // drawing and not from a timer tick.
    EXPECT_GT(pixels_of(runway_green), 0) << "drawn at once";
    press("Command4");
    press("Command4");
    EXPECT_EQ(zoom_text(), "ZoomRate: 36x");
    EXPECT_NEAR(centre_lon(), 8.0, 1e-9);
    EXPECT_TRUE(refresher()->isActive());
    EXPECT_TRUE(key_checker()->isActive());

    // Nineteen presses lead from 36 to 55, the deepest step.
    for (int step = 36; step < 55; ++step) {
        press("Command2");
    }
    EXPECT_EQ(zoom_text(), "ZoomRate: 55x");
    const ChartView deepest = window->view();
    // Stale drawing on the surface: the button at its limit still clears and redraws.
    QImage& surface = const_cast<QImage&>(window->surface());
    surface.fill(Qt::red);
    press("Command2");
    EXPECT_EQ(window->view(), deepest);
    EXPECT_EQ(zoom_text(), "ZoomRate: 55x");
    EXPECT_EQ(surface.pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(ChartWindowTest, ClicksCentreWithThePrimaryButtonOnly) {
    open();
    const QSize size = area()->size();
    const ChartView before = window->view();
    // The click is at the right edge on purpose: if the right button centred the chart, the view
    // would move by half its width and the comparison would fail.
    QTest::mouseClick(area(), Qt::RightButton, {}, QPoint(size.width(), size.height() / 2));
    EXPECT_EQ(window->view(), before);
    // A press on a label over the chart is the label's, not the chart's.
    QTest::mouseClick(child<QLabel>("zoom_label"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(window->view(), before);

    QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(size.width() / 2, size.height() / 2));
    // Halving an odd width drops half a pixel, so the centre may be off by up to one pixel's share
    // of the box.
    EXPECT_NEAR(centre_lon(), 8.0, box_width() / size.width());
    EXPECT_NEAR(centre_lat(), 47.0, 0.0584 / size.height());

    const double right_edge = window->view().view_right;
    QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(size.width(), 0));
    // A pointer at x = width maps to exactly the right edge, which becomes the new centre, so the
    // tolerance can be far below a pixel.
    EXPECT_NEAR(centre_lon(), right_edge, 1e-9);
    EXPECT_NEAR(box_width(), before.view_right - before.view_left, 1e-9);
    EXPECT_TRUE(refresher()->isActive());

    // "C" brings the airport back and stops following.
    state.settings.display.follow_aircraft = settings::vb_true;
    press("Command3");
    EXPECT_NEAR(centre_lon(), 8.0, 1e-9);
    EXPECT_NEAR(centre_lat(), 47.0, 1e-9);
    // Had following stayed on, the next refresh with a link would pull the chart back to the
    // aircraft. Both copies of the choice are cleared.
    EXPECT_EQ(state.settings.display.follow_aircraft, settings::vb_false);
    EXPECT_EQ(window->display_options().follow_aircraft, settings::vb_false);
}

// A laptop without a keypad zooms with the main keyboard while the chart has the focus; the keypad
// is left to the key poll, which would zoom a second time.
TEST_F(ChartWindowTest, TheMainKeyboardsPlusEqualsAndMinusZoom) {
    open();
    QTest::keyClick(window.data(), Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(zoom_text(), "ZoomRate: 38x");
    QTest::keyClick(window.data(), Qt::Key_Equal);
    EXPECT_EQ(zoom_text(), "ZoomRate: 39x");
    QTest::keyClick(window.data(), Qt::Key_Minus);
    EXPECT_EQ(zoom_text(), "ZoomRate: 38x");
    // The same key with the keypad modifier must be ignored by the window's key handling, so the
    // step stays at 38.
    QTest::keyClick(window.data(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(zoom_text(), "ZoomRate: 38x");
    // Pausing turns off the keys as well as the refresh, so the step must still read 38 after the
    // next key.
    window->pause_resume_refreshing();
    QTest::keyClick(window.data(), Qt::Key_Equal);
    EXPECT_EQ(zoom_text(), "ZoomRate: 38x") << "dropped while paused, as the + button";
}

// Through the window, as the desktop delivers it: press, release, and a second press that is also
// a double click.
TEST_F(ChartWindowTest, ADoubleClickCentresOnce) {
    open();
    const QSize size = area()->size();
    const double right_edge = window->view().view_right;
    // The last column inside the area is used here, as the event goes through the top window and a
    // point at x = width would no longer hit the area.
    const QPoint at = area()->mapTo(window.data(), QPoint(size.width() - 1, size.height() / 2));
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
    // The click lands one pixel short of the edge, and two pixels are allowed. A second centring
    // would move the chart by nearly another half box, about 0.058 degrees, which is far more.
    EXPECT_NEAR(centre_lon(), right_edge, 2 * box_width() / size.width());
}

TEST_F(ChartWindowTest, SwitchingAirportsKeepsTheStepAndStopsFollowing) {
    testing::StandInProcess stand_in(sockets, {});
    ASSERT_TRUE(stand_in.ready());
    open();
    // Following must really be on at this point, or the check that switching airports turns it off
    // would prove nothing.
    ASSERT_EQ(state.settings.display.follow_aircraft, settings::vb_true);
    press("Command2");
    press("Command2");
    press("Command2");
    ASSERT_EQ(zoom_text(), "ZoomRate: 40x");
    const double width = box_width();

    trigger("dst_airpt_chrt");
    EXPECT_EQ(window->windowTitle(), "YSSY Chart");
    EXPECT_EQ(window->current_airport(), destination_airport());
    EXPECT_EQ(window->view().zoom_rate, 40);
    EXPECT_EQ(zoom_text(), "ZoomRate: 40x");
    // Changing the airport moves the box without going back to the opening step, so its width
    // survives and only the centre changes.
    EXPECT_NEAR(box_width(), width, 1e-12);
    EXPECT_NEAR(centre_lon(), 151.1772, 1e-9);
    EXPECT_NEAR(centre_lat(), -33.9461, 1e-9);
    EXPECT_EQ(state.settings.display.follow_aircraft, settings::vb_false);
    EXPECT_EQ(window->display_options().follow_aircraft, settings::vb_false);
    EXPECT_TRUE(refresher()->isActive());
    EXPECT_TRUE(key_checker()->isActive());

    trigger("dp_airpt_chrt");
    EXPECT_EQ(window->windowTitle(), "LSTF Chart");
    EXPECT_NEAR(centre_lon(), 8.0, 1e-9);

    window->close();
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(saved_settings());
    EXPECT_EQ(saved_settings()->display.follow_aircraft, settings::vb_false);
}

TEST_F(ChartWindowTest, CommandsDoNothingWhilePaused) {
    open();
    // Set before pausing, so that the "C" button would visibly clear it if the command got
    // through.
    state.settings.display.follow_aircraft = settings::vb_true;
    trigger("p_r_refresh");
    const ChartView before = window->view();
    press("Command2");
    press("Command4");
    press("Command3");
    trigger("dst_airpt_chrt");
    // A click near the corner would move the centre by almost half a box, so an unchanged view
    // shows that it was dropped.
    QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(window->view(), before);
    EXPECT_EQ(zoom_text(), "ZoomRate: 37x");
    EXPECT_EQ(window->windowTitle(), "LSTF Chart");
    EXPECT_EQ(state.settings.display.follow_aircraft, settings::vb_true);
    EXPECT_FALSE(refresher()->isActive());
}

TEST_F(ChartWindowTest, ResizingTakesTheNewOuterSize) {
    open();
    window->resize(900, 700);
    EXPECT_EQ(window->view().view_width_px, window->frameGeometry().width());
    EXPECT_EQ(window->view().view_height_px, window->frameGeometry().height());
    EXPECT_GE(window->surface().width(), window->frameGeometry().width());
    EXPECT_GE(window->surface().height(), window->frameGeometry().height());
    EXPECT_TRUE(refresher()->isActive());

    // Minimising stops the refresh, and a resize in that state must not start it again as an
    // ordinary resize does. Restoring is what restarts it and takes over the frame's size.
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(refresher()->isActive());
    window->resize(500, 400);
    EXPECT_FALSE(refresher()->isActive()) << "stays off until restored";
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(refresher()->isActive());
    EXPECT_EQ(window->view().view_width_px, window->frameGeometry().width());
    EXPECT_EQ(window->view().view_height_px, window->frameGeometry().height());
}

TEST_F(ChartWindowTest, ClosingSavesTheSettingsAndEndsTheProgram) {
    open();
    // Changed after opening, so the value found in the file can only have been written at closing.
    state.settings.display.show_gates = settings::vb_false;
    window->close();
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(saved_settings());
    EXPECT_EQ(saved_settings()->display.show_gates, settings::vb_false);
}

TEST_F(ChartWindowTest, ASettingsFileDeletedMeanwhileIsLeftDeletedWithoutAWord) {
    open();
    recorder.messages.clear();
    const std::filesystem::path file =
        std::filesystem::path(state.program_folder) / "vlq_config.cfg";
    // Closing may update an existing settings file but must not create a new one, and a missing
    // file is no reason to warn or to stay open.
    std::filesystem::remove(file);
    window->close();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ChartWindowTest, ASettingsFileThatCannotBeWrittenAtCloseIsReported) {
    open();
    recorder.messages.clear();
    const std::filesystem::path file =
        std::filesystem::path(state.program_folder) / "vlq_config.cfg";
    // Taking away write permission would not do, since root ignores permission bits. Without the
    // right to lock the file there is nothing to test, so the case is skipped and not failed.
    testing::Immutable locked(file);
    if (!locked.held()) {
        GTEST_SKIP() << "making a file immutable needs root";
    }
    window->close();
    // A failed save is a warning and no obstacle: the program still ends once.
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_NE(recorder.messages[0].text.find("vlq_config.cfg could not be written in " +
                                             state.program_folder),
              std::string::npos);
}

TEST_F(ChartWindowTest, TheRefreshShowsAHeldAircraftWithItsAltimeterAndRunway) {
    // Wind from 280 magnetic at 12 knots: the 27 end of the 09/27 runway faces into it.
    testing::StandInProcess stand_in(
        sockets, {"--hold", "47.002,8.001,90", "--qnh", "1013.25", "--wind", "280/12"});
    ASSERT_TRUE(stand_in.ready());
    open();
    ASSERT_EQ(window->simulator_link(), settings::vb_true);
    refresh();

    // 1013.25 hectopascals are 29.92 inches of mercury, the unit of the label.
    EXPECT_EQ(child<QLabel>("altimeter_label")->text(), "Altimeter: 29.92");
    EXPECT_EQ(child<QLabel>("active_runway_label")->text(), "Active Runway: 27");
    // The simulator's units hold a latitude to the metre.
    const AircraftState& aircraft = window->aircraft();
    EXPECT_NEAR(aircraft.latitude, 47.002, 1e-5);
    EXPECT_NEAR(aircraft.longitude, 8.001, 1e-6);
    EXPECT_EQ(aircraft.heading, 90);
    EXPECT_NEAR(centre_lat(), aircraft.latitude, 1e-9) << "following centres on the aircraft";
    EXPECT_NEAR(centre_lon(), aircraft.longitude, 1e-9);
    const PixelPoint at = To_Screen_Point(window->view(), aircraft.latitude, aircraft.longitude);
    // The mask removes the top byte, which carries no colour in a 32-bit RGB image, so red, green
    // and blue alone are compared.
    EXPECT_EQ(window->surface().pixel(at.x + 2, at.y - 2) & 0xFFFFFF, qRgb(0, 128, 0) & 0xFFFFFF);
    // Heading 90 true: the line runs 15 pixels to the right.
    EXPECT_EQ(window->surface().pixel(at.x + 14, at.y) & 0xFFFFFF, qRgb(0, 128, 0) & 0xFFFFFF);
    EXPECT_GT(pixels_of(runway_green), 0);
}

// The aircraft as the simulator's offsets hold it: position, true heading and QNH.
void put_aircraft(testing::FakeSimTransport& fake, double lat, double lon, double heading) {
    // Latitude is held in metres from the equator, 10001750 to a quarter circle: 47.002 degrees
    // give 5223358. The cast drops the fraction, which costs less than one metre or about 0.000009
    // degrees, hence the tolerance of 1e-5 in the tests.
    fake.offsets.put_i32(0x0564, static_cast<std::int32_t>(lat * 10001750 / 90));
    // A full circle is 2^32 units, so 8.001 degrees give 95455648. The longitude must stay below
    // 180, because 180 itself gives 2^31, which a signed 32-bit value cannot hold.
    fake.offsets.put_i32(0x056C, static_cast<std::int32_t>(lon * 4294967296.0 / 360));
    // The same units without a sign: 90 degrees give 1073741824. The heading must be at least 0
    // and below 360, as 360 would be 2^32 and no longer fit.
    fake.offsets.put_u32(0x0580, static_cast<std::uint32_t>(heading * 4294967296.0 / 360));
    fake.offsets.put_u16(0x0EC6, 16212);
}

// The frame the window's surface should show, drawn whole on a surface of its own.
QImage from_scratch(const ChartWindow& window, const QWidget& area,
                    const session::AppState& state) {
    // Size and format must match the window's surface, because comparing two images takes in both
    // as well as the pixels.
    QImage fresh(window.surface().size(), QImage::Format_RGB32);
    platform::QPainterCanvas canvas(fresh, window.font());
    // A new QImage starts with undefined pixels, so leaving this out would make the comparison
    // fail at random.
    canvas.clear();
    const bool link_up = window.simulator_link() == settings::vb_true;
    if (state.preferences.chart_style == settings::ChartStyle::Clear) {
        // The Clear chart places its labels around the aircraft, so it gets the aircraft while
        // drawing, or null without a link. The Classic chart is drawn first and the aircraft put
        // on top of it.
        Draw_Clear_Chart(canvas, window.view(), area.width(), area.height(),
                         window.current_airport(), window.display_options(), state.magvar_grid,
                         link_up ? &window.aircraft() : nullptr);
    } else {
        Draw_Chart({canvas, To_Screen_Point, window.view().view_width_px}, window.view(),
                   window.current_airport(), window.display_options(), state.magvar_grid);
        Draw_Aircraft(canvas, window.view(), window.aircraft(), link_up);
    }
    return fresh;
}

// The kept picture never shows a stale airport: whatever changed before a refresh (the aircraft
// alone, a layer, the zoom, the airport, the window's size, the style), the surface is then the
// frame a drawing from scratch gives.
TEST_F(ChartWindowTest, EveryRefreshShowsWhatADrawingFromScratchShows) {
    testing::FakeSimTransport fake;
    put_aircraft(fake, 47.002, 8.001, 90);
    simlink::SimLink fake_link(fake);
    // The window's session refers to the link, so the window goes first, however the test ends.
    const auto window_first = qScopeGuard([this] { delete window.data(); });
    open(fake_link);
    ASSERT_EQ(window->simulator_link(), settings::vb_true);
    // With following on, each move of the aircraft would move the box too, and the case of the
    // aircraft changing alone would not occur.
    state.settings.display.follow_aircraft = settings::vb_false;
    auto expect_as_from_scratch = [&](const char* after) {
        SCOPED_TRACE(after);
        refresh();
        EXPECT_TRUE(window->surface() == from_scratch(*window, *area(), state));
    };
    expect_as_from_scratch("the first refresh");
    const ChartView opening = window->view();
    put_aircraft(fake, 47.003, 7.999, 200);
    expect_as_from_scratch("the aircraft moved");
    EXPECT_EQ(window->view(), opening) << "not following";
    EXPECT_NEAR(window->aircraft().latitude, 47.003, 1e-5);
    // A changed option has to invalidate the kept picture even though the view and the airport are
    // the same as before.
    state.settings.display.show_taxiways = settings::vb_false;
    expect_as_from_scratch("a layer turned off");
    press("Command2");
    expect_as_from_scratch("a zoom step");
    window->show_destination_chart();
    // The aircraft goes along to the other airport, to a place inside the box there, so that its
    // drawing is part of the comparison.
    put_aircraft(fake, -33.94, 151.18, 10);
    expect_as_from_scratch("the other airport");
    window->resize(window->width() + 400, window->height() + 300);
    // The resize may reach the window later as an event, so the test waits until the surface has
    // grown. Refreshing earlier could still compare the old size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->surface().width() >= window->width(); }));
    expect_as_from_scratch("a larger window");
    state.preferences.chart_style = settings::ChartStyle::Clear;
    expect_as_from_scratch("the other style");
    put_aircraft(fake, -33.945, 151.178, 45);
    expect_as_from_scratch("the aircraft moved on the Clear chart");
}

// Collects what the client area is asked to repaint.
class PaintedParts final : public QObject {
public:
    // Returning false lets the event go on to the area, which still paints itself. The regions add
    // up until a test resets them.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    QRegion painted;
};

// The rectangles of a QRegion do not overlap, so their areas can be added without counting a pixel
// twice: parts of 10 x 4 and 5 x 2 make 50. The width is widened before multiplying so that the
// product is formed in 64 bits.
std::int64_t area_of(const QRegion& region) {
    std::int64_t pixels = 0;
    for (const QRect& part : region) {
        pixels += std::int64_t{part.width()} * part.height();
    }
    return pixels;
}

// What a move of the aircraft from `was` to `now` leaves of the Clear picture: all of it when it
// takes the same places from the airport's labels and scale, all but where labels move when it
// covers the same scale corners, nothing otherwise.
enum class ClearPictureKept { whole, but_labels, nothing };
ClearPictureKept clear_picture_kept(const ChartWindow& window, const QWidget& area,
                                    const session::AppState& state, const AircraftState& was,
                                    const AircraftState& now) {
    QImage scratch(window.surface().size(), QImage::Format_RGB32);
    platform::QPainterCanvas canvas(scratch, window.font());
    // Draws the airport with the aircraft at its old place just to get the layout. The surface
    // size, font and options must be the window's own, or the labels would take other places than
    // on the real chart.
    ClearAirportLayout layout = Draw_Clear_Airport(
        canvas, window.view(), area.width(), area.height(), window.current_airport(),
        window.display_options(), state.magvar_grid, &was);
    // Equal places mean nothing has to be drawn again. This is asked first because
    // Move_Clear_Labels() below works on the layout itself, which is why that is not const.
    if (clear_aircraft_takes(layout, &now) == layout.taken) {
        return ClearPictureKept::whole;
    }
    return Move_Clear_Labels(layout, &now) ? ClearPictureKept::but_labels
                                           : ClearPictureKept::nothing;
}

// A tick that moves only the aircraft takes it off where it was and draws it where it is, and
// repaints just those pixels. After each move of a walk (small steps over the runway's end and
// its label, a turn on the spot, a jump, into the corner the Clear scale takes, off the box and
// back) the surface is what a drawing from scratch gives and every pixel that changed was
// repainted. A move that keeps the picture repaints a small part of the area: on the Clear chart
// that is one that covers the same scale corners (where it takes other places from the labels,
// the picture is painted again only where they moved), and the walk has moves that take the same
// places and moves that take others there.
TEST_F(ChartWindowTest, AMovingAircraftRepaintsOnlyWhereItWasAndIsAndLeavesNoTrail) {
    testing::FakeSimTransport fake;
    put_aircraft(fake, 47.002, 8.0, 90);
    simlink::SimLink fake_link(fake);
    const auto window_first = qScopeGuard([this] { delete window.data(); });
    open(fake_link);
    ASSERT_EQ(window->simulator_link(), settings::vb_true);
    state.settings.display.follow_aircraft = settings::vb_false;
    refresh();
    PaintedParts parts;
    area()->installEventFilter(&parts);
    // Taken once for the whole walk, which holds because following is off and no command changes
    // the view.
    const ChartView box = window->view();
    // A place as a share of the box's width from its west edge and of its height from its north.
    auto at = [&box](double across, double down) {
        // The pair is latitude first. The bottom lies below the top, so the difference is negative
        // and a larger share down gives a smaller latitude. Shares above 1 are allowed and lead
        // off the box.
        return std::pair(box.view_top + down * (box.view_bottom - box.view_top),
                         box.view_left + across * (box.view_right - box.view_left));
    };
    struct Move {
        std::pair<double, double> to;
        double heading;
    };
    std::vector<Move> walk;
    // Ten short steps from 47.002, 7.9915 to 47.00227, 7.9933 while the heading goes from 90 to
    // 153, so the old and new drawings overlap and a careless erase would damage the new one.
    for (int step = 0; step < 10; ++step) {
        walk.push_back({{47.002 + step * 0.00003, 7.9915 + step * 0.0002}, 90.0 + step * 7});
    }
    // Hardly any distance from the step before, but the heading leaps from 153 to 250.
    walk.push_back({{47.0023, 7.9935}, 250});
    walk.push_back({at(0.7, 0.3), 10});
    walk.push_back({at(0.7005, 0.3005), 20});
    walk.push_back({at(0.04, 0.96), 45});
    walk.push_back({at(0.5, 0.5), 45});
    // Half a box beyond the east edge: the old drawing must go although there is no new one to
    // cover it. The next move brings the aircraft back.
    walk.push_back({at(1.5, 0.5), 45});
    walk.push_back({at(0.52, 0.48), 300});
    for (const auto style : {settings::ChartStyle::Classic, settings::ChartStyle::Clear}) {
        state.preferences.chart_style = style;
        // Draws the whole picture in the new style before the walk starts, so the first move
        // already counts as a move of the aircraft alone.
        refresh();
        const bool clear = style == settings::ChartStyle::Clear;
        const std::int64_t whole = std::int64_t{area()->width()} * area()->height();
        // Indexed by ClearPictureKept, so it must have a place for each of its three values.
        std::array<int, 3> kept{};
        for (std::size_t i = 0; i < walk.size(); ++i) {
            SCOPED_TRACE((clear ? "Clear, move " : "Classic, move ") + std::to_string(i));
            const Move& move = walk[i];
            // A copy, because the refresh draws on this very surface. The image after it can be a
            // reference, as nothing draws between the refresh and the comparisons.
            const QImage before = window->surface();
            const AircraftState was = window->aircraft();
            // Delivers repaints still waiting from the move before, and then the record is
            // emptied. In the other order those late repaints would be counted for this move.
            QCoreApplication::processEvents();
            parts.painted = QRegion();
            put_aircraft(fake, move.to.first, move.to.second, move.heading);
            refresh();
            const QImage& after = window->surface();
            ASSERT_TRUE(after == from_scratch(*window, *area(), state));
            // Pixels that changed and are not repainted (yet: the repaint comes as an event).
            auto unpainted = [&] {
                // Counts the pixels that differ between the two frames and lie outside the
                // recorded repaints. One left over would show on screen as a trail of the
                // aircraft.
                int count = 0;
                for (int y = 0; y < area()->height(); ++y) {
                    for (int x = 0; x < area()->width(); ++x) {
                        count += before.pixel(x, y) != after.pixel(x, y) &&
                                         !parts.painted.contains(QPoint(x, y))
                                     ? 1
                                     : 0;
                    }
                }
                return count;
            };
            // The result of the wait is dropped since the next line checks the same count and
            // reports how many pixels were missed.
            static_cast<void>(QTest::qWaitFor([&] { return unpainted() == 0; }, 1000));
            EXPECT_EQ(unpainted(), 0);
            // The Classic picture does not depend on where the aircraft is, so it counts as kept
            // whole and has the tighter limit after every move.
            const ClearPictureKept left =
                clear ? clear_picture_kept(*window, *area(), state, was, window->aircraft())
                      : ClearPictureKept::whole;
            ++kept[static_cast<int>(left)];
            // Its two boxes, the labels over the chart that the values changed, and where
            // labels moved.
            if (left == ClearPictureKept::whole) {
                // For an area of 800 x 600 the limits are 24000 pixels here and 48000 where labels
                // moved. If nothing of the picture could be kept there is no limit, as a full
                // repaint is then right.
                EXPECT_LT(area_of(parts.painted), whole / 20);
            } else if (left == ClearPictureKept::but_labels) {
                EXPECT_LT(area_of(parts.painted), whole / 10);
            }
        }
        if (clear) {
            // Makes sure the limits above were really put to use. If a change of layout made the
            // moves fall into the third kind, the test would otherwise pass without checking them.
            EXPECT_GE(kept[static_cast<int>(ClearPictureKept::whole)], 3);
            EXPECT_GE(kept[static_cast<int>(ClearPictureKept::but_labels)], 3);
        }
    }
}

TEST_F(ChartWindowTest, FollowingKeepsAMovingAircraftInTheMiddle) {
    testing::StandInProcess stand_in(sockets, {"--latitude", "47", "--longitude", "8", "--start-at",
                                               "120", "--time-scale", "20"});
    ASSERT_TRUE(stand_in.ready());
    open();
    refresh();
    const AircraftState first = window->aircraft();
    EXPECT_NEAR(centre_lat(), first.latitude, 1e-9);
    EXPECT_NEAR(centre_lon(), first.longitude, 1e-9);
    QTest::qWait(300);
    refresh();
    const AircraftState second = window->aircraft();
    // Adds the changes on both axes so that any direction of flight counts. Had the aircraft stood
    // still, the checks on the centre below would say nothing about following.
    EXPECT_GT(std::abs(second.latitude - first.latitude) +
                  std::abs(second.longitude - first.longitude),
              1e-4);
    EXPECT_NEAR(centre_lat(), second.latitude, 1e-9);
    EXPECT_NEAR(centre_lon(), second.longitude, 1e-9);
}

TEST_F(ChartWindowTest, ALinkLostMidFlightWarnsOnceWithTheTimersStoppedAndKeepsDrawing) {
    testing::StandInProcess stand_in(sockets, {"--hold", "47.002,8.001,90"});
    ASSERT_TRUE(stand_in.ready());
    open();
    refresh();
    ASSERT_GT(pixels_of(aircraft_green), 0);
    const AircraftState before = window->aircraft();
    // SIGKILL cannot be caught, so the process gets no chance to take its leave and the window has
    // to notice the loss from a failed read.
    stand_in.stop(SIGKILL);

    // What the window looks like at the moment of the warning. Checking after refresh() returns
    // would be too late, since by then the timers run again.
    struct Shown {
        std::string text;
        bool refresher_running;
        bool key_checker_running;
        bool link_up;
        std::string altimeter;
        std::string runway;
        int aircraft_pixels;
    };
    std::vector<Shown> shown;
    // Takes the place of the fixture's recorder, because the state has to be read inside the call,
    // while the warning is being given.
    platform::set_message_sink([&](const std::string& text, platform::MessageIcon) {
        shown.push_back({text, refresher()->isActive(), key_checker()->isActive(),
                         window->simulator_link() != settings::vb_false,
                         child<QLabel>("altimeter_label")->text().toStdString(),
                         child<QLabel>("active_runway_label")->text().toStdString(),
                         pixels_of(aircraft_green)});
    });
    refresh();
    // The second refresh finds the link still down and must stay silent, so the count below
    // remains one.
    refresh();
    // The sink refers to locals of this test and must be gone before they are.
    platform::set_message_sink({});

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error while receiving data from FSUIPC. Anyway this program will "
                             "still display the currently airport's chart.");
    // A message box runs an event loop of its own, in which a running timer would tick and refresh
    // again behind the warning. The timers therefore stop before the message and start after it.
    EXPECT_FALSE(shown[0].refresher_running);
    EXPECT_FALSE(shown[0].key_checker_running);
    EXPECT_FALSE(shown[0].link_up);
    // Nothing stale stays on the chart while the pilot reads the warning.
    EXPECT_EQ(shown[0].altimeter, "Altimeter: 0");
    EXPECT_EQ(shown[0].runway, "Active Runway: -None-");
    EXPECT_EQ(shown[0].aircraft_pixels, 0);
    EXPECT_EQ(child<QLabel>("link_status_label")->text(), "Simulator: not connected, retrying");
    EXPECT_EQ(window->simulator_link(), settings::vb_false);
    EXPECT_TRUE(refresher()->isActive());
    // The last reading is kept in the window although it is no longer drawn, so code that uses
    // aircraft() has to look at the link as well.
    EXPECT_EQ(window->aircraft(), before) << "what was read before stays";
    EXPECT_EQ(pixels_of(aircraft_green), 0) << "no aircraft without the link";
    EXPECT_GT(pixels_of(runway_green), 0) << "the chart is still drawn";
}

// A simulator folder inside a Wine prefix: the chart starts the bridge itself, and one that
// cannot start is said once, with the log that tells why.
TEST_F(ChartWindowTest, ABridgeThatCannotStartIsOneWarningNamingItsLog) {
    const std::filesystem::path prefix = folder.make_folder("wine");
    std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n";
    state.settings.fs_path = folder.make_folder("wine/drive_c/FS2002").string();
    wine_bridge_launcher = folder.path() / "velquist-wine-bridge";
    // The script stands in for the bridge: it prints its second argument, which should be the
    // prefix, and fails. The temporary stream closes at the end of the statement, so the file is
    // complete before anything runs it.
    std::ofstream(wine_bridge_launcher) << "#!/bin/sh\necho \"no 64-bit Wine for $2\"\nexit 1\n";
    // Without the execute permission the launch itself would fail and the script's line would not
    // reach the log.
    std::filesystem::permissions(wine_bridge_launcher, std::filesystem::perms::owner_all);
    open();
    const std::string log = state.program_folder + "/velquist-wine-bridge.log";
    const std::string warning = "Velquist could not start its bridge to FS2002 under Wine. What "
                                "the bridge said is in " +
                                log + ".";
    const auto warned = [&] {
        // Counts this exact text, because other warnings, such as the one about the missing
        // connection, may be recorded beside it.
        return std::count_if(recorder.messages.begin(), recorder.messages.end(),
                             [&](const auto& m) { return m.text == warning; });
    };
    // The launcher runs as a process of its own and its failure shows some time after open()
    // returns, so the warning is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return warned() == 1; }, 5000));
    // Two further ticks with the bridge still failing: the retries may go on, but the warning must
    // not be repeated.
    testing::fire(*refresher());
    testing::fire(*refresher());
    EXPECT_EQ(warned(), 1);
    std::ifstream said(log);
    std::string line;
    std::getline(said, line);
    // Compared in canonical form, since the temporary folder may be reached through a symbolic
    // link, in which case its plain path would differ from the one handed to the bridge.
    EXPECT_EQ(line, "no 64-bit Wine for " + std::filesystem::canonical(prefix).string());
}

} // namespace
} // namespace velquist::chart
