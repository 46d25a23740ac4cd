// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/click_filter.h"

#include <cstdlib>

namespace velquist::chart {

// Compares each press with the last one accepted; a press close in both time and place is
// swallowed and clears that memory.
bool ClickFilter::new_click(std::int64_t time_ms, int x, int y) {
    if (m_last_click) {
        const Press last = *m_last_click;
        // A time earlier than the remembered press never pairs with it.
        const bool soon = time_ms >= last.time_ms && time_ms - last.time_ms < m_interval_ms;
        const bool near =
            std::abs(x - last.x) <= m_distance_px && std::abs(y - last.y) <= m_distance_px;
        if (soon && near) {
            m_last_click.reset();
            return false;
        }
    }
    m_last_click = Press{time_ms, x, y};
    return true;
}

} // namespace velquist::chart
