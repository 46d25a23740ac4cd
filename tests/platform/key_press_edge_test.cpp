// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_press_edge.h"
#include "platform/key_state.h"

#include <gtest/gtest.h>
#include <vector>

namespace velquist::platform {
namespace {

// Checks a filter for raw key-state words, which clears the pressed-since bit when the same key
// was already down at the query before. Words go through one KeyPressEdge in reading order, since
// the answer depends on the state kept for that code.
constexpr std::uint16_t up = 0;
constexpr std::uint16_t held = key_down_now;
constexpr std::uint16_t pressed = key_down_now | key_pressed_since;
constexpr std::uint16_t tapped = key_pressed_since; // pressed and released between two queries

TEST(KeyPressEdge, APressCountsOnlyAfterTheKeyWasSeenUp) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> read;
        std::vector<std::uint16_t> passed;
    };
    const Case cases[] = {
        {"a press", {up, pressed, held, up}, {up, pressed, held, up}},
        {"repeats of a held key", {pressed, pressed, pressed}, {pressed, held, held}},
        {"released and pressed again",
         {pressed, pressed, up, pressed},
         {pressed, held, up, pressed}},
        {"a tap between queries", {up, tapped, pressed}, {up, tapped, pressed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new filter for each case, because it starts as if no key were down: the first pressed
        // of the repeats case passes whole, the next two come out as held.
        KeyPressEdge edges;
        std::vector<std::uint16_t> passed;
        for (const std::uint16_t word : c.read) {
            passed.push_back(edges.filter('K', word));
        }
        EXPECT_EQ(passed, c.passed);
    }
}

TEST(KeyPressEdge, EachCodeHasItsOwnState) {
    KeyPressEdge edges;
    EXPECT_EQ(edges.filter('A', pressed), pressed);
    EXPECT_EQ(edges.filter('B', pressed), pressed);
    EXPECT_EQ(edges.filter('A', pressed), held);
    // The highest one-byte code has a state of its own too.
    EXPECT_EQ(edges.filter(255, pressed), pressed);
}

} // namespace
} // namespace velquist::platform
