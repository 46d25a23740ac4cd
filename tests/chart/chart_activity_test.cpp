// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_activity.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace velquist::chart {
namespace {

using Step = std::function<void(ChartActivityState&)>;

// Plays short sequences of events on a chart's activity state and checks what they leave: the
// activity, whether the refresh timer and the key timer run, and whether the pause label shows.
// Each step wraps one event, so a table row reads as a story and its steps apply in order to a
// fresh state. The rows pin down how pausing, minimising, dialogs, messages and prints combine,
// and that closing is final.
const Step opened = [](ChartActivityState& s) {
    s.resume();
};
// The toggle goes by whether the refresher runs, not by whether the chart was paused. On a
// minimised chart or under a dialog the refresher is off, so a first press starts it instead of
// pausing.
const Step pause = [](ChartActivityState& s) {
    s.toggle_pause();
};
// The result says whether the command was accepted. It is ignored here because the rows judge a
// dropped command by the unchanged state; the last test checks the result itself.
const Step command = [](ChartActivityState& s) {
    static_cast<void>(s.begin_command());
};
// The same call as the opening's end. It starts the refresher whatever stopped it, which is why a
// print also lifts a pause.
const Step command_ends = [](ChartActivityState& s) {
    s.resume();
};
const Step minimise = [](ChartActivityState& s) {
    s.set_minimised(true);
};
const Step restore = [](ChartActivityState& s) {
    s.set_minimised(false);
};
const Step dialog_opens = [](ChartActivityState& s) {
    s.open_dialog();
};
const Step dialog_closes = [](ChartActivityState& s) {
    s.close_dialog();
};
// A print holds both timers and ends as a command does; a printed page minimises the chart on
// the way.
const Step print = [](ChartActivityState& s) {
    s.suspend();
    s.resume();
};
// The order matters: minimising comes while the timers are held, and the resume after it starts
// the refresher again, so the chart refreshes although it is minimised. Minimising after the
// resume would stop it.
const Step printed_page = [](ChartActivityState& s) {
    s.suspend();
    s.set_minimised(true);
    s.resume();
};
// Unlike a command or a dialog, a message puts back exactly the state it found, so a paused chart
// stays paused. The hold runs first, as the argument, and returns the earlier state.
const Step message = [](ChartActivityState& s) {
    s.give_back(s.hold_for_message());
};
const Step closed = [](ChartActivityState& s) {
    s.close();
};

TEST(ChartActivityState, EveryWayInAndOutDecidesTheTimersOnce) {
    using A = ChartActivity;
    // After the steps come the expected activity, refresher, key timer and pause label. The
    // activity alone does not settle the timers: a live chart may have its refresher off when
    // minimised, and a busy one may have it on when resumed under a dialog.
    const struct {
        const char* name;
        std::vector<Step> steps;
        A activity;
        bool refresher;
        bool keys;
        bool label;
    } cases[] = {
        {"before the opening ends", {}, A::busy, false, false, false},
        {"opened", {opened}, A::live, true, true, false},
        {"paused", {opened, pause}, A::paused, false, true, true},
        {"resumed", {opened, pause, pause}, A::live, true, true, false},
        {"a command runs", {opened, command}, A::busy, false, false, false},
        {"a command ends", {opened, command, command_ends}, A::live, true, true, false},
        {"a command on a paused chart is dropped",
         {opened, pause, command},
         A::paused,
         false,
         true,
         true},
        {"minimised", {opened, minimise}, A::live, false, true, false},
        {"a command on a minimised chart is dropped",
         {opened, minimise, command},
         A::live,
         false,
         true,
         false},
        {"restored", {opened, minimise, restore}, A::live, true, true, false},
        {"pause on a minimised chart resumes it",
         {opened, minimise, pause},
         A::live,
         true,
         true,
         false},
        {"and again pauses it", {opened, minimise, pause, pause}, A::paused, false, true, true},
        {"paused, minimised and restored stays paused",
         {opened, pause, minimise, restore},
         A::paused,
         false,
         true,
         true},
        {"a printed page refreshes while minimised",
         {opened, printed_page},
         A::live,
         true,
         true,
         false},
        {"and still once restored", {opened, printed_page, restore}, A::live, true, true, false},
        {"a print resumes a paused chart", {opened, pause, print}, A::live, true, true, false},
        {"a dialog open", {opened, dialog_opens}, A::busy, false, false, false},
        {"a dialog over a paused chart keeps the label",
         {opened, pause, dialog_opens},
         A::busy,
         false,
         false,
         true},
        {"a dialog closing resumes a paused chart",
         {opened, pause, dialog_opens, dialog_closes},
         A::live,
         true,
         true,
         false},
        {"pause under a dialog resumes the refresh, keys stay off",
         {opened, dialog_opens, pause},
         A::busy,
         true,
         false,
         false},
        {"a command then under the dialog leaves the keys off",
         {opened, dialog_opens, pause, command, command_ends},
         A::busy,
         true,
         false,
         false},
        {"a print under a dialog leaves the keys off",
         {opened, dialog_opens, print},
         A::busy,
         true,
         false,
         false},
        {"the dialog closes",
         {opened, dialog_opens, pause, dialog_closes},
         A::live,
         true,
         true,
         false},
        {"a message over a live chart", {opened, message}, A::live, true, true, false},
        {"a message over a paused chart", {opened, pause, message}, A::paused, false, true, true},
        {"a message over a minimised chart",
         {opened, minimise, message, restore},
         A::live,
         true,
         true,
         false},
        {"a message under a dialog", {opened, dialog_opens, message}, A::busy, false, false, false},
        {"closed", {opened, closed}, A::closed, false, false, false},
        {"a dialog closing after the chart",
         {opened, dialog_opens, closed, dialog_closes},
         A::closed,
         false,
         false,
         false},
        {"a message ending after the chart",
         {opened,
          [](ChartActivityState& s) {
              // The chart closes while the message is up, so the saved state is still a live one.
              // Giving it back must not reopen the chart or start its timers.
              const ChartActivityState before = s.hold_for_message();
              s.close();
              s.give_back(before);
          }},
         A::closed,
         false,
         false,
         false},
        {"pause after closing", {opened, closed, pause}, A::closed, false, false, false},
        {"a command after closing", {opened, closed, command_ends}, A::closed, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartActivityState state;
        for (const Step& step : c.steps) {
            step(state);
        }
        EXPECT_EQ(state.activity(), c.activity);
        EXPECT_EQ(state.refresher_on(), c.refresher);
        EXPECT_EQ(state.key_checker_on(), c.keys);
        EXPECT_EQ(state.pause_label_shown(), c.label);
    }
}

// A window manager may report the same state more than once; only a change counts.
TEST(ChartActivityState, MinimisedTwiceIsMinimisedOnce) {
    ChartActivityState state;
    // The chart is now minimised with its refresher on. A repeated report must not stop the
    // refresher, as a real change to minimised would.
    printed_page(state);
    ASSERT_TRUE(state.refresher_on());
    state.set_minimised(true);
    EXPECT_TRUE(state.refresher_on());
    ChartActivityState restored;
    opened(restored);
    minimise(restored);
    // Two reports and a single restore: if minimising were counted, the chart would still be held
    // down by one and the refresher would stay off.
    minimise(restored);
    restore(restored);
    EXPECT_TRUE(restored.refresher_on());
}

TEST(ChartActivityState, ACommandIsDroppedUnlessTheRefresherRuns) {
    ChartActivityState state;
    EXPECT_FALSE(state.begin_command()) << "before the opening ends";
    opened(state);
    // Accepting a command stops the refresher, and that alone makes the next call fail until a
    // resume. Two commands therefore cannot overlap.
    EXPECT_TRUE(state.begin_command());
    EXPECT_FALSE(state.begin_command()) << "busy already";
}

} // namespace
} // namespace velquist::chart
