// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_activity.h"

namespace velquist::chart {

// Guards the changes between the chart's activities. Closed is final because suspend and resume
// test for it, while begin_command and toggle_pause act only from live or paused; resume leads to
// live even if the chart was paused before.
bool ChartActivityState::begin_command() {
    if (!refresher_on()) {
        return false;
    }
    m_activity = ChartActivity::busy;
    return true;
}

void ChartActivityState::suspend() {
    if (m_activity != ChartActivity::closed) {
        m_activity = ChartActivity::busy;
    }
}

void ChartActivityState::resume() {
    if (m_activity != ChartActivity::closed) {
        m_activity = ChartActivity::live;
    }
}

void ChartActivityState::toggle_pause() {
    if (m_activity == ChartActivity::live) {
        m_activity = ChartActivity::paused;
    } else if (m_activity == ChartActivity::paused) {
        m_activity = ChartActivity::live;
    }
}

} // namespace velquist::chart
