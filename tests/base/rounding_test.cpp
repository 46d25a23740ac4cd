// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/rounding.h"

#include <gtest/gtest.h>

namespace velquist::base {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        double expected;
    };
    for (const Case c : {Case{0.5, 0},
                         {1.5, 2},
                         {2.5, 2},
                         {-0.5, 0},
                         {-1.5, -2},
                         {-2.5, -2},
                         {2.4999, 2},
                         {2.5001, 3},
                         {-2.5001, -3},
                         {7.0, 7}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(round_half_even(c.value), c.expected);
    }
}

TEST(Rounding, ToDecimals) {
    EXPECT_DOUBLE_EQ(round_half_even(47.4955, 3), 47.496);
    EXPECT_DOUBLE_EQ(round_half_even(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(round_half_even(1.2345678, 6), 1.234568);
}

TEST(Rounding, NarrowingChecksTheRange) {
    EXPECT_EQ(to_i16(32767.4), 32767);
    EXPECT_EQ(to_i16(-32768.5), -32768);
    EXPECT_FALSE(to_i16(32767.5).has_value());
    EXPECT_FALSE(to_i16(-32769.0).has_value());
    EXPECT_FALSE(to_i32(1e12).has_value());
    EXPECT_FALSE(to_i32(std::numeric_limits<double>::quiet_NaN()).has_value());
}

} // namespace
} // namespace velquist::base
