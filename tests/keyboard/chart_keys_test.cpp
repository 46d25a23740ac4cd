// SPDX-License-Identifier: GPL-3.0-or-later
// The keys on a live chart: the chart's own KeyPress_Checker polls a scripted key state, or the
// key state wakes the chart.
#include "fake_key_state.h"
#include "keyboard/chart_keys.h"
#include "keyboard/key_list_window.h"
#include "support/chart_window_fixture.h"
#include "support/fire_timer.h"
#include "support/stand_in_process.h"

#include <QSocketNotifier>

namespace velquist::keyboard {
namespace {

class ChartKeysTest : public testing::ChartWindowTest {
protected:
    void open_with_keys() {
        open();
        attach_keyboard(*window,
                        {keys, &desktop, [this] { return chart_active; }, state.preferences},
                        state.program_folder, state.settings);
    }
    // A key pressed and still down at the next poll.
    void tap(std::uint8_t code) {
        keys.press(code);
        testing::fire(*key_checker());
        keys.release(code);
    }
    testing::FakeKeyState keys;
    // The desktop's active window: the simulator's, unless a test says otherwise.
    struct FakeDesktop final : platform::ActiveWindowSource {
        std::optional<platform::ActiveWindow> active_window() override { return active; }
        std::optional<platform::ActiveWindow> active =
            platform::ActiveWindow{"fs2002.exe", "fs2002.exe", "Microsoft Flight Simulator 2002"};
    } desktop;
    bool chart_active = false;
};

TEST_F(ChartKeysTest, KeysRunTheirCommandsOnTheChart) {
    open_with_keys();
    // The chart opens at zoom rate 37, so one step in gives 38 and two steps out then give 36.
    tap(107);
    EXPECT_EQ(window->view().zoom_rate, 38);
    tap(109);
    tap(109);
    EXPECT_EQ(window->view().zoom_rate, 36);
    tap(50);
    EXPECT_EQ(window->current_airport().icao, "YSSY");
    tap(49);
    EXPECT_EQ(window->current_airport().icao, "LSTF");
    tap(72);
    EXPECT_EQ(window->shown_on_top(), settings::vb_false);
    tap(72);
    EXPECT_EQ(window->shown_on_top(), settings::vb_true);
}

// Typing in another program must not drive the chart: the keys act in the simulator and in
// Velquist's windows, or everywhere when the user asked for that.
TEST_F(ChartKeysTest, KeysActOnlyWhileTheSimulatorOrVelquistIsActiveUnlessAskedForEverywhere) {
    open_with_keys();
    desktop.active = platform::ActiveWindow{"xterm", "XTerm", "user@host: ~"};
    tap(107);
    EXPECT_EQ(window->view().zoom_rate, 37) << "typing in a terminal";
    desktop.active = platform::ActiveWindow{"fs2002.exe", "Wine", "Microsoft Flight Simulator"};
    tap(107);
    EXPECT_EQ(window->view().zoom_rate, 38) << "the simulator under Wine";
    desktop.active = platform::ActiveWindow{"xterm", "XTerm", "user@host: ~"};
    chart_active = true;
    tap(109);
    EXPECT_EQ(window->view().zoom_rate, 37) << "Velquist's own window";
    chart_active = false;
    state.preferences.keys_in_every_program = true;
    tap(107);
    EXPECT_EQ(window->view().zoom_rate, 38) << "asked for in every program";
}

TEST_F(ChartKeysTest, AHeldKeyZoomsOnce) {
    open_with_keys();
    keys.press(107);
    testing::fire(*key_checker());
    // The key stays down, but its pressed-since bit was cleared when the first poll queried it.
    // The later polls see only the down bit, which must not zoom again.
    testing::fire(*key_checker());
    testing::fire(*key_checker());
    EXPECT_EQ(window->view().zoom_rate, 38);
}

TEST_F(ChartKeysTest, WhilePausedOnlyThePauseKeyActs) {
    open_with_keys();
    tap(65);
    ASSERT_EQ(window->activity(), chart::ChartActivity::paused);
    tap(107);
    tap(50);
    EXPECT_EQ(window->view().zoom_rate, 37);
    EXPECT_EQ(window->current_airport().icao, "LSTF");
    tap(65);
    EXPECT_EQ(window->activity(), chart::ChartActivity::live);
    // From 37 this single press gives 38, not 39: the press made during the pause was dropped, not
    // kept for later.
    tap(107);
    EXPECT_EQ(window->view().zoom_rate, 38);
}

TEST_F(ChartKeysTest, TheFollowKeyNeedsTheSimulator) {
    open_with_keys(); // no simulator: the link is down
    ASSERT_EQ(window->simulator_link(), settings::vb_false);
    tap(70);
    EXPECT_EQ(state.settings.display.follow_aircraft, settings::vb_false);
    window->close();

    testing::StandInProcess stand_in(sockets, {"--hold", "47.0,8.0,0"});
    ASSERT_TRUE(stand_in.ready());
    open_with_keys();
    ASSERT_EQ(window->simulator_link(), settings::vb_true);
    ASSERT_EQ(state.settings.display.follow_aircraft, settings::vb_true);
    tap(70);
    EXPECT_EQ(state.settings.display.follow_aircraft, settings::vb_false);
    tap(70);
    EXPECT_EQ(state.settings.display.follow_aircraft, settings::vb_true);
    // A file may hold 1, which follows as -1 does: the first press stops it.
    state.settings.display.follow_aircraft = 1;
    tap(70);
    EXPECT_EQ(state.settings.display.follow_aircraft, settings::vb_false);
}

TEST_F(ChartKeysTest, ReassignedKeysActAtOnceAndTheMenuOpensTheListAsTheChartsDialog) {
    open_with_keys();
    trigger("kb_assign1");
    auto* list = qobject_cast<KeyListWindow*>(window->dialog());
    ASSERT_NE(list, nullptr);
    // Both timers stop while the dialog is open, so keys typed into the list cannot also act on
    // the chart; closing it starts them again.
    EXPECT_FALSE(refresher()->isActive());
    EXPECT_FALSE(key_checker()->isActive());
    list->close();
    EXPECT_TRUE(refresher()->isActive());
    EXPECT_TRUE(key_checker()->isActive());

    // The keyboard is not attached again after this change, so the checker has to read the key
    // codes from the live settings at each poll. The old code 107 stops working at once.
    state.settings.key_zoom_in = 90; // as the list's Ok leaves it
    tap(107);
    EXPECT_EQ(window->view().zoom_rate, 37);
    tap(90);
    EXPECT_EQ(window->view().zoom_rate, 38);
}

// Where the key state can wake the chart, nothing polls every millisecond: a press runs its
// command once the event loop sees the descriptor turn readable, and a press made while a dialog
// holds the keys off runs once the dialog has closed.
TEST_F(ChartKeysTest, AWakingKeyStateRunsCommandsWithoutTheMillisecondPoll) {
    testing::FakeKeyState waking(testing::FakeKeyState::Wakes::yes);
    ASSERT_GE(waking.wake_descriptor(), 0);
    open();
    attach_keyboard(*window, {waking, &desktop, [this] { return chart_active; }, state.preferences},
                    state.program_folder, state.settings);
    auto* waker = child<QSocketNotifier>("KeyPress_Waker");
    ASSERT_NE(waker, nullptr);
    EXPECT_FALSE(key_checker()->isActive());
    EXPECT_TRUE(waker->isEnabled());

    waking.press(107);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->view().zoom_rate == 38; }, 2000));
    waking.release(107);
    const int refreshes = waking.refreshes;
    QTest::qWait(50);
    EXPECT_EQ(waking.refreshes, refreshes) << "polled with no key moving";

    trigger("pref1");
    ASSERT_NE(window->dialog(), nullptr);
    EXPECT_FALSE(waker->isEnabled());
    EXPECT_FALSE(key_checker()->isActive());
    waking.press(109);
    QTest::qWait(50);
    EXPECT_EQ(window->view().zoom_rate, 38);
    window->dialog()->close();
    EXPECT_TRUE(waker->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->view().zoom_rate == 37; }, 2000));
    waking.release(109);

    waking.press(65);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window->activity() == chart::ChartActivity::paused; }, 2000));
    waking.release(65);
    EXPECT_TRUE(waker->isEnabled()) << "the keys keep working while paused";
    EXPECT_FALSE(key_checker()->isActive());
}

} // namespace
} // namespace velquist::keyboard
