// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_activity.h"

namespace velquist::chart {

// Keeps the switches of the two timers and changes them as commands, pauses, minimising, dialogs
// and messages come and go. The state is derived from the switches on each call, closed before
// busy and busy before paused. A successful begin_command() needs a later resume(), and
// hold_for_message() a give_back() with the copy it returned.
ChartActivity ChartActivityState::activity() const {
    if (m_closed) {
        return ChartActivity::closed;
    }
    if (!key_checker_on()) {
        return ChartActivity::busy;
    }
    return m_paused ? ChartActivity::paused : ChartActivity::live;
}

bool ChartActivityState::begin_command() {
    if (!refresher_on()) {
        return false;
    }
    suspend();
    return true;
}

void ChartActivityState::suspend() {
    m_refresher = false;
    m_key_checker = false;
    m_held_by_minimise = false;
}

void ChartActivityState::resume() {
    m_refresher = true;
    m_key_checker = true;
    m_paused = false;
    m_held_by_minimise = false;
}

void ChartActivityState::toggle_pause() {
    // Must read the switch before the next line flips it.
    m_paused = m_refresher;
    m_refresher = !m_refresher;
    m_held_by_minimise = false;
}

void ChartActivityState::set_minimised(bool minimised) {
    // A repeated report must not stop a refresh that resume() started on a minimised chart.
    if (minimised == m_minimised) {
        return;
    }
    m_minimised = minimised;
    if (minimised && m_refresher) {
        m_refresher = false;
        m_held_by_minimise = true;
    } else if (!minimised && m_held_by_minimise) {
        m_refresher = true;
        m_held_by_minimise = false;
    }
}

void ChartActivityState::open_dialog() {
    m_dialog_open = true;
    suspend();
}

void ChartActivityState::close_dialog() {
    m_dialog_open = false;
    resume();
}

ChartActivityState ChartActivityState::hold_for_message() {
    // Copied before suspend() clears the switches.
    const ChartActivityState before = *this;
    suspend();
    return before;
}

// A window minimised or restored under the message keeps that change.
void ChartActivityState::give_back(const ChartActivityState& before) {
    if (m_closed) {
        return;
    }
    // Read before the copy overwrites it, then replayed as a change against the restored state.
    const bool minimised_now = m_minimised;
    *this = before;
    set_minimised(minimised_now);
}

} // namespace velquist::chart
