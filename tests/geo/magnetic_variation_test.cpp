// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/magnetic_variation.h"

#include <gtest/gtest.h>

namespace velquist::geo {
namespace {

// Fills four points of an otherwise zero grid and checks how a magnetic heading becomes a true
// one: nearest point, variation cut to whole degrees, sum folded into the circle.
TEST(MagneticVariation, TrueHeadingAddsTheNearestGridPointsVariation) {
    MagVarGrid grid;
    auto set = [&grid](int lat, int column, std::int16_t units) {
        // Each longitude column holds 181 latitudes from -90 to 90, so latitude 48 in column 8 is
        // index 138 + 1448 = 1586.
        grid.values[static_cast<std::size_t>((lat + 90) + column * 181)] = units;
    };
    // 1821 units = 10.0030 degrees east, -911 = -5.0043 (truncated to -5).
    set(48, 8, 1821);
    set(46, 8, -911);
    set(10, 0, 1821);
    set(10, 359, -911);
    struct Case {
        const char* name;
        std::int16_t heading;
        double lat, lon;
        std::int16_t expected;
    };
    // Halves round to the even neighbour, so 47.5 gives 48 but 46.5 gives 46. The sum folds only
    // above 360 or below 0: 355 + 10 becomes 5, 2 - 5 becomes 357, and 360 stays.
    for (const Case c : {
             Case{"47.5 rounds up to 48", 100, 47.5, 8.2, 110},
             {"46.5 rounds down to 46", 100, 46.5, 8.2, 95},
             {"-0.5 rounds to column 0", 100, 10, -0.5, 110},
             {"-0.6 rounds to column 359", 100, 10, -0.6, 95},
             {"folds above 360", 355, 47.5, 8.2, 5},
             {"folds below 0", 2, 46.5, 8.2, 357},
             {"no variation keeps 360", 360, 0, 90, 360},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(true_heading(c.heading, c.lat, c.lon, grid), c.expected);
    }
}

} // namespace
} // namespace velquist::geo
