// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/live_values.h"

#include <gtest/gtest.h>
#include <limits>

namespace velquist::chart {
namespace {

// Checks the pure conversions from raw simulator numbers to the degrees, pressures and label texts
// the chart shows. Each test walks a table of raw inputs with their expected results, chosen at
// the ends of the ranges and at rounding ties. Comparisons are exact, also for doubles, because
// the label prints whatever digits the number has.
TEST(LiveValues, RawValuesBecomeDegrees) {
    constexpr std::int32_t most_negative = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t most_positive = std::numeric_limits<std::int32_t>::max();
    struct Position {
        const char* name;
        double converted;
        double expected;
    };
    // A longitude unit is 360 / 2^32 of a degree, so the most negative value is exactly -180 and
    // 0x40000000, a quarter of the range, is 90.
    const Position positions[] = {
        {"latitude, north pole", latitude_from_raw(10001750), 90},
        {"latitude, south pole", latitude_from_raw(-10001750), -90},
        {"latitude, 45 north", latitude_from_raw(5000875), 45},
        {"longitude, date line", longitude_from_raw(most_negative), -180},
        {"longitude, 90 east", longitude_from_raw(0x40000000), 90},
        {"longitude, a little east", longitude_from_raw(1), 360.0 / 4294967296.0},
    };
    for (const Position& c : positions) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.converted, c.expected);
    }

    struct WholeDegrees {
        const char* name;
        std::int16_t converted;
        std::int16_t expected;
    };
    // Whole degrees are rounded with ties to even: 0x10000000 * 360 / 2^32 is 22.5 and gives 22,
    // while 67.5 gives 68. Nothing is wrapped after rounding, so south can come out as -180 or
    // 180, and wind 65535, about 359.99, as 360 rather than 0.
    const WholeDegrees directions[] = {
        {"heading, west is -90", heading_from_raw(static_cast<std::int32_t>(0xC0000000)), -90},
        {"heading, south", heading_from_raw(most_negative), -180},
        {"heading, just short of south rounds up", heading_from_raw(most_positive), 180},
        {"heading, 22.5 ties to 22", heading_from_raw(0x10000000), 22},
        {"heading, 67.5 ties to 68", heading_from_raw(0x30000000), 68},
        {"heading, -22.5 ties to -22", heading_from_raw(-0x10000000), -22},
        {"wind, from the east", wind_direction_from_raw(16384), 90},
        {"wind, 22.5 ties to 22", wind_direction_from_raw(4096), 22},
        {"wind, 67.5 ties to 68", wind_direction_from_raw(12288), 68},
        {"wind, just short of north is 360", wind_direction_from_raw(65535), 360},
        {"wind, north is 0", wind_direction_from_raw(0), 0},
    };
    for (const WholeDegrees& c : directions) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.converted, c.expected);
    }
}

TEST(LiveValues, AltimeterInTheSettingsUnitsAndItsLabel) {
    struct Case {
        std::uint16_t raw;
        std::uint8_t units;
        double altimeter;
        const char* label;
    };
    // Raw values are sixteenths of a millibar. Inches come from the unrounded pressure: 16199 / 16
    // is 1012.4375, and divided by 33.86 that is 29.9007, shown as 29.9. Rounding to 1012
    // millibars first would give 29.89.
    const Case cases[] = {
        {16212, altimeter_millibars, 1013, "Altimeter: 1013"},
        {16216, altimeter_millibars, 1014, "Altimeter: 1014"}, // 1013.5 ties to even
        {16200, altimeter_millibars, 1012, "Altimeter: 1012"}, // 1012.5 ties to even
        {0, altimeter_millibars, 0, "Altimeter: 0"},
        {16212, altimeter_inches, 29.92, "Altimeter: 29.92"},
        {16199, altimeter_inches, 29.9, "Altimeter: 29.9"},
        {16253, altimeter_inches, 30, "Altimeter: 30"},
        // 33.86 millibars to the inch: 33.8639 would give 30.00.
        {16256, altimeter_inches, 30.01, "Altimeter: 30.01"},
        // Every units value but 0 is inches, as the preferences window shows it.
        {16212, 2, 29.92, "Altimeter: 29.92"},
        {16212, 255, 29.92, "Altimeter: 29.92"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.raw << " in units " << int{c.units});
        const double altimeter = altimeter_from_raw(c.raw, c.units);
        // Has to be the very double that the literal names; a neighbour of 29.92 would make the
        // label print a long tail of digits.
        EXPECT_EQ(altimeter, c.altimeter);
        EXPECT_EQ(altimeter_label(altimeter), c.label);
    }
}

// The digits are the fewest that read back as the same double, hence sixteen 3s for a third. Very
// large and very small numbers are written out in full, where default stream output would switch
// to an exponent.
TEST(LiveValues, ShortestDecimalHasNoExponentAndNoTrailingZeros) {
    EXPECT_EQ(shortest_decimal(0), "0");
    EXPECT_EQ(shortest_decimal(30.0), "30");
    EXPECT_EQ(shortest_decimal(0.1), "0.1");
    EXPECT_EQ(shortest_decimal(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(shortest_decimal(1e21), "1000000000000000000000");
    EXPECT_EQ(shortest_decimal(-0.000001), "-0.000001");
}

} // namespace
} // namespace velquist::chart
