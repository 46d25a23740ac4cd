// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velquist::chart {

// What the chart window is doing, for tests and for the window's own checks. Live: the keys are
// polled and nothing is paused. Paused: the pause label shows. Busy: a command, a dialog or a
// message holds the keys off. Closed: nothing ever runs again.
enum class ChartActivity { live, paused, busy, closed };

// Which of the chart's timers run, decided here once for every way in and out.
//
// Chart_Refresher and KeyPress_Checker are switched as the chart's commands switch them: a command
// starts only while Chart_Refresher runs, holds both off and switches both on at its end, and a
// print ends the same way, also on a minimised chart (which then refreshes until it is restored).
// Pause/resume looks only at Chart_Refresher: it stops it when it runs and starts it otherwise,
// so it resumes a minimised chart and one under a dialog too. Minimising stops Chart_Refresher and
// restoring gives back what minimising stopped; a paused chart stays paused. A dialog (preferences,
// keys, About) holds both off while it is open, and KeyPress_Checker stays off under it even when
// the user resumed the refresh meanwhile, since the key windows read the same keys; closing it
// switches both on. A message box holds both off and gives back what ran before it, so a paused
// chart stays paused under the frequencies. Closed is final, so a dialog or a message that ends
// after the window has closed starts nothing.
//
// The pause label shows exactly while the user's pause holds the refresh: every way back to
// refreshing empties it.
class ChartActivityState {
public:
    ChartActivity activity() const;
    bool refresher_on() const { return !m_closed && m_refresher; }
    bool key_checker_on() const { return !m_closed && m_key_checker && !m_dialog_open; }
    bool pause_label_shown() const { return !m_closed && m_paused; }

    // A chart command starts only while Chart_Refresher runs, and then holds both timers off;
    // false means the command is dropped.
    [[nodiscard]] bool begin_command();
    // Holds both timers off, whatever ran before (a print), until resume().
    void suspend();
    // The end of a command or of a print: both timers on, the pause label empty.
    void resume();
    void toggle_pause();
    void set_minimised(bool minimised);
    void open_dialog();
    void close_dialog();
    // Holds both timers off for a message box; give_back() restores what ran before it.
    [[nodiscard]] ChartActivityState hold_for_message();
    void give_back(const ChartActivityState& before);
    void close() { m_closed = true; }

private:
    bool m_closed = false;
    // Nothing runs until the opening sequence ends with resume().
    bool m_refresher = false;
    bool m_key_checker = false;
    bool m_paused = false;
    bool m_minimised = false;
    // Chart_Refresher was running when the window was minimised.
    bool m_held_by_minimise = false;
    bool m_dialog_open = false;
};

} // namespace velquist::chart
