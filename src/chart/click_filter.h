// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace velquist::chart {

// A click on the chart re-centres it, and a double click is one click: its second press comes
// within the desktop's double-click time and distance of the first and is not a click of its own.
// A third press is a new click again.
class ClickFilter {
public:
    ClickFilter(std::int64_t interval_ms, int distance_px)
        : m_interval_ms(interval_ms)
        , m_distance_px(distance_px) {}

    // Whether a press at `time_ms` on (x, y) is a click rather than the end of a double click.
    [[nodiscard]] bool new_click(std::int64_t time_ms, int x, int y);

private:
    struct Press {
        std::int64_t time_ms;
        int x;
        int y;
    };

    std::int64_t m_interval_ms;
    int m_distance_px;
    std::optional<Press> m_last_click;
};

} // namespace velquist::chart
