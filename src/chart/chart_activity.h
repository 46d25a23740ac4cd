// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velquist::chart {

// What the chart window is doing, and so which of its timers run and whether the pause label
// shows. Live: Chart_Refresher and KeyPress_Checker run. Paused: only KeyPress_Checker runs (the
// keys keep working) and the label reads "PAUSED REFRESHING". Busy: a command or a dialog holds
// both timers off. Closed: nothing ever runs again, so a dialog or a message that ends after the
// window has closed cannot restart its timers.
//
// The label shows exactly while paused: every way back to refreshing other than the pause command
// itself (a command's end, a dialog closing, a print) goes through resume(), which empties it.
enum class ChartActivity { live, paused, busy, closed };

class ChartActivityState {
public:
    ChartActivity activity() const { return m_activity; }
    bool minimised() const { return m_minimised; }

    // A minimised window does not refresh; it takes up again, in the state it had, once restored.
    void set_minimised(bool minimised) { m_minimised = minimised; }

    bool refresher_on() const { return m_activity == ChartActivity::live && !m_minimised; }
    bool key_checker_on() const {
        return m_activity == ChartActivity::live || m_activity == ChartActivity::paused;
    }
    bool pause_label_shown() const { return m_activity == ChartActivity::paused; }

    // A chart command starts only while the chart refreshes, and then holds both timers off;
    // false means the command is dropped.
    [[nodiscard]] bool begin_command();
    // Work that holds both timers off whatever the state before (a dialog, a print, the warning
    // about a lost link).
    void suspend();
    // The end of a command, a dialog or a print: refreshing again, the pause label empty.
    void resume();
    // Live becomes paused and paused live; a busy or closed chart stays as it is.
    void toggle_pause();
    void close() { m_activity = ChartActivity::closed; }

private:
    ChartActivity m_activity = ChartActivity::busy;
    bool m_minimised = false;
};

} // namespace velquist::chart
