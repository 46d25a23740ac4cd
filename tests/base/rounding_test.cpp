// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/rounding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace velquist::base {
namespace {

// Checks rounding that sends an exact half to the even neighbour, for whole numbers and for
// decimals, and narrowing to integers that gives no value when the rounded result does not fit.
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
    // The sign of a zero reaches the stored bytes: only -0.0 itself stays negative.
    EXPECT_TRUE(std::signbit(round_half_even(-0.0)));
    for (const double small_negative : {-0.3, -0.5, -1e-300}) {
        SCOPED_TRACE(small_negative);
        EXPECT_FALSE(std::signbit(round_half_even(small_negative)));
    }
    // This is 2^52 + 1, where doubles have no fraction left; a method that adds a half could move
    // it to a neighbour.
    EXPECT_EQ(round_half_even(4503599627370497.0), 4503599627370497.0);
    EXPECT_TRUE(std::isnan(round_half_even(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(round_half_even(-std::numeric_limits<double>::infinity()),
              -std::numeric_limits<double>::infinity());
}

TEST(Rounding, ToDecimals) {
    // Scaled by 1000 this is 47495.5, whose even neighbour is 47496; 0.125 to two decimals is
    // 12.5, which goes down to 12.
    EXPECT_DOUBLE_EQ(round_half_even(47.4955, 3), 47.496);
    EXPECT_DOUBLE_EQ(round_half_even(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(round_half_even(1.2345678, 6), 1.234568);
}

TEST(Rounding, NarrowingChecksTheRange) {
    EXPECT_EQ(to_i16(32767.4), 32767);
    // Rounding comes before the range check: -32768.5 becomes -32768 and fits, while 32767.5
    // becomes 32768 and does not.
    EXPECT_EQ(to_i16(-32768.5), -32768);
    EXPECT_FALSE(to_i16(32767.5).has_value());
    EXPECT_FALSE(to_i16(-32769.0).has_value());
    EXPECT_FALSE(to_i32(1e12).has_value());
    EXPECT_FALSE(to_i32(std::numeric_limits<double>::quiet_NaN()).has_value());
}

} // namespace
} // namespace velquist::base
