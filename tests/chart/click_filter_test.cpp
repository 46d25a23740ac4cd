// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/click_filter.h"

#include <gtest/gtest.h>
#include <vector>

namespace velquist::chart {
namespace {

// Plays short sequences of timed presses into a filter and compares its answer to each with the
// expected one. Every case gets a fresh filter, since an answer depends on the presses before it.
TEST(ClickFilter, TheSecondPressOfADoubleClickIsNoClick) {
    struct Press {
        std::int64_t time_ms;
        int x;
        int y;
        bool click;
    };
    const struct {
        const char* name;
        std::vector<Press> presses;
    } cases[] = {
        {"one press", {{1000, 10, 10, true}}},
        {"a double click", {{1000, 10, 10, true}, {1200, 11, 9, false}}},
        {"a triple click is a double click and a click",
         {{1000, 10, 10, true}, {1200, 10, 10, false}, {1350, 10, 10, true}}},
        {"two clicks slower than a double click", {{1000, 10, 10, true}, {1400, 10, 10, true}}},
        {"just inside the time", {{1000, 10, 10, true}, {1399, 10, 10, false}}},
        {"two clicks far apart", {{1000, 10, 10, true}, {1100, 15, 10, true}}},
        {"just inside the distance", {{1000, 10, 10, true}, {1100, 14, 6, false}}},
        {"a clock that went back", {{1000, 10, 10, true}, {900, 10, 10, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two limits differ at the edge: a gap of exactly 400 ms is already a new click, while
        // a move of exactly 4 pixels on both axes still belongs to the double click.
        ClickFilter filter(400, 4);
        for (const Press& press : c.presses) {
            EXPECT_EQ(filter.new_click(press.time_ms, press.x, press.y), press.click)
                << "at " << press.time_ms;
        }
    }
}

} // namespace
} // namespace velquist::chart
