// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/angles.h"

#include <cmath>
#include <gtest/gtest.h>

namespace velquist::geo {
namespace {

TEST(Angles, ArcCosineGivesZeroOutsideItsDomain) {
    EXPECT_DOUBLE_EQ(arc_cosine(-1.0), pi);
    EXPECT_DOUBLE_EQ(arc_cosine(1.0), 0.0);
    EXPECT_NEAR(arc_cosine(0.5), std::acos(0.5), 1e-12);
    EXPECT_NEAR(arc_cosine(-0.5), std::acos(-0.5), 1e-12);
    // Callers that need the end of the range clamp their argument; the helper itself does not.
    EXPECT_EQ(arc_cosine(std::nextafter(-1.0, -2.0)), 0.0);
    EXPECT_EQ(arc_cosine(std::nextafter(1.0, 2.0)), 0.0);
    EXPECT_EQ(arc_cosine(-7.0), 0.0);
}

} // namespace
} // namespace velquist::geo
