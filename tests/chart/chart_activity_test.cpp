// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_activity.h"

#include <functional>
#include <gtest/gtest.h>

namespace velquist::chart {
namespace {

// Takes the chart's activity state through its steps and checks what runs afterwards: the
// refresher, the key checker and the pause label. A new state is busy, so this helper reaches live
// through resume() and paused through resume() and then toggle_pause(). Being minimised is a
// separate flag that stops the refresher but leaves the activity and the key checker alone. A
// command is accepted only while the refresher runs and makes the chart busy until resume(). None
// of the steps tried here leads out of closed.
ChartActivityState in(ChartActivity activity, bool minimised = false) {
    ChartActivityState state;
    switch (activity) {
    case ChartActivity::live:
        state.resume();
        break;
    case ChartActivity::paused:
        state.resume();
        state.toggle_pause();
        break;
    case ChartActivity::busy:
        state.suspend();
        break;
    case ChartActivity::closed:
        state.close();
        break;
    }
    state.set_minimised(minimised);
    return state;
}

TEST(ChartActivityState, EachWayOutOfEachStateAndWhatRunsThen) {
    using A = ChartActivity;
    // The steps are named objects because the table below holds references to them; they are
    // declared first and so outlive it.
    const std::function<void(ChartActivityState&)> pause = [](auto& s) {
        s.toggle_pause();
    };
    const std::function<void(ChartActivityState&)> suspend = [](auto& s) {
        s.suspend();
    };
    const std::function<void(ChartActivityState&)> resume = [](auto& s) {
        s.resume();
    };
    // Only the state afterwards matters here; the next test checks the returned answer.
    const std::function<void(ChartActivityState&)> command = [](auto& s) {
        (void)s.begin_command();
    };
    // A resume does not bring back an earlier pause: a paused chart goes busy under a dialog and
    // then live. Toggling a paused, minimised chart also makes it live and clears the label, but
    // the refresher stays off until the window is restored.
    const struct {
        const char* name;
        A from;
        bool minimised;
        const std::function<void(ChartActivityState&)>& step;
        A to;
        bool refresher;
        bool keys;
        bool label;
    } cases[] = {
        {"pause a live chart", A::live, false, pause, A::paused, false, true, true},
        {"resume a paused one", A::paused, false, pause, A::live, true, true, false},
        {"pause while busy", A::busy, false, pause, A::busy, false, false, false},
        {"a dialog over a paused chart", A::paused, false, suspend, A::busy, false, false, false},
        {"a dialog or print ends on a paused chart", A::paused, false, resume, A::live, true, true,
         false},
        {"a command on a live chart", A::live, false, command, A::busy, false, false, false},
        {"a command on a paused chart", A::paused, false, command, A::paused, false, true, true},
        {"a command while busy", A::busy, false, command, A::busy, false, false, false},
        {"a command while minimised", A::live, true, command, A::live, false, true, false},
        {"paused and minimised", A::paused, true, pause, A::live, false, true, false},
        {"a dialog closing after the chart", A::closed, false, resume, A::closed, false, false,
         false},
        {"a command after closing", A::closed, false, command, A::closed, false, false, false},
        {"pause after closing", A::closed, false, pause, A::closed, false, false, false},
        {"suspend after closing", A::closed, false, suspend, A::closed, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartActivityState state = in(c.from, c.minimised);
        c.step(state);
        EXPECT_EQ(state.activity(), c.to);
        EXPECT_EQ(state.refresher_on(), c.refresher);
        EXPECT_EQ(state.key_checker_on(), c.keys);
        EXPECT_EQ(state.pause_label_shown(), c.label);
    }
}

TEST(ChartActivityState, ACommandIsDroppedUnlessTheChartRefreshes) {
    ChartActivityState state = in(ChartActivity::live);
    // The first command makes the chart busy, so the second is refused; only resume() opens the
    // way for another.
    EXPECT_TRUE(state.begin_command());
    EXPECT_FALSE(state.begin_command()) << "busy already";
    state.resume();
    state.set_minimised(true);
    // The chart is live here, so it is the minimised flag alone that refuses the command.
    EXPECT_FALSE(state.begin_command());
    state.set_minimised(false);
    EXPECT_TRUE(state.refresher_on()) << "restored, it refreshes again";
    EXPECT_EQ(ChartActivityState().activity(), ChartActivity::busy) << "until the opening ends";
}

} // namespace
} // namespace velquist::chart
