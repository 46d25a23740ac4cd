// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/rounding.h"
#include "base/units.h"
#include "geo/angles.h"
#include "geo/great_circle.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iomanip>
#include <limits>

namespace velquist::geo {
namespace {

// Expected values below come from the standard spherical formulas (atan2 course, destination
// point), computed apart from this code.

TEST(Geodesic, DistanceFeet) {
    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2;
        std::int16_t feet;
    };
    // Only the first row has to name Case: the list's element type is deduced from it, and the
    // bare braces after it convert to that type.
    for (const Case c : {
             // A minute of arc counts as 6080 feet. The diagonal goes 0.6 minutes north, 3648
             // feet, and about 2488 feet east, which makes about 4415. Distances too large for the
             // 16-bit result, such as 40000 feet, come out as its maximum, 32767.
             Case{"one minute of latitude is a nautical mile", 0, 0, 1.0 / 60, 0, 6080},
             {"one minute of longitude on the equator", 0, 0, 0, 1.0 / 60, 6080},
             {"diagonal", 47, 8, 47.01, 8.01, 4415},
             {"same point", 47.5, 8.5, 47.5, 8.5, 0},
             {"40000 feet", 0, 0, 40000.0 / 6080 / 60, 0, 32767},
             {"law of cosines beyond a radian", 10, 10, 80, -100, 32767},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(distance_feet(c.lat1, c.lon1, c.lat2, c.lon2), c.feet);
        // Swapping the two ends must not change the distance.
        EXPECT_EQ(distance_feet(c.lat2, c.lon2, c.lat1, c.lon1), c.feet);
    }
    EXPECT_EQ(distance_feet(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1), 0);
}

TEST(Geodesic, TrueCourse) {
    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2;
        std::int16_t course;
    };
    // Courses are whole degrees, cut off and not rounded. From 47, 8 a step of 0.1 degrees south
    // and west is only about 0.068 degrees wide once scaled by the cosine of the latitude, so the
    // course is 180 + 34.3, stored as 214. Two equal points have no direction and give 0.
    for (const Case c : {
             Case{"north", 0, 0, 1, 0, 0},
             {"east", 0, 0, 0, 1, 90},
             {"south", 0, 0, -1, 0, 180},
             {"north-east, truncated from 44.996", 0, 0, 1, 1, 44},
             {"short, east of north", 47, 8, 47.1, 8.1, 34},
             {"short, south-west", 47, 8, 46.9, 7.9, 214},
             {"southern hemisphere", -33.9, 151.2, -33.95, 151.17, 206},
             {"long, by the law of cosines", 51.5, 0, 40.6, -73.8, 288},
             {"long, to the east", 0, 0, 10, 100, 79},
             {"same point", 47.5, 8.5, 47.5, 8.5, 0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(true_course(c.lat1, c.lon1, c.lat2, c.lon2), c.course);
    }
    EXPECT_EQ(true_course(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1), 0);
}

// Due south the cosine of the course comes out a rounding step below -1 for many starts; that
// must still give 180, not a course of 0.
TEST(Geodesic, TrueCourseDueSouth) {
    // Counting the hits reports one total instead of up to 200 separate failures. The starts run
    // from latitude -60 to 59.4, and each goes 0.002 degrees south, about 730 feet.
    int south = 0;
    for (int i = 0; i < 200; ++i) {
        const double lat = -60 + i * 0.6;
        const double lon = -91.05 + i * 0.37;
        south += true_course(lat, lon, lat - 0.002, lon) == 180 ? 1 : 0;
    }
    EXPECT_EQ(south, 200);
}

TEST(Geodesic, OffsetPositionFeet) {
    struct Case {
        const char* name;
        double lat, lon;
        std::int16_t course, distance;
        LatLon expected;
    };
    // Results are rounded to five decimals: 1800 feet is 0.296 minutes or 0.004934 degrees, so
    // 47.254934 becomes 47.25493. The tolerance of 1e-9 is far finer than that step, so an
    // unrounded result would fail.
    for (const Case c : {
             Case{"north", 47.25, 8.5, 0, 1800, {47.25493, 8.5}},
             {"ten degrees east of north", 47.25, 8.5, 10, 1800, {47.25486, 8.50126}},
             {"north-east, a nautical mile", 47.25, 8.5, 45, 6080, {47.26178, 8.51737}},
             {"south-west, southern and eastern hemisphere",
              -33.9,
              151.2,
              225,
              10000,
              {-33.91938, 151.17664}},
             {"east across the equator's meridian", 0, -0.001, 90, 6080, {0, 0.01567}},
             {"zero distance", 47.123456, 8.654321, 77, 0, {47.12346, 8.65432}},
             {"a negative distance counts as zero", 47.25, 8.5, 90, -500, {47.25, 8.5}},
         }) {
        SCOPED_TRACE(c.name);
        const LatLon p = offset_position_feet(c.lat, c.lon, c.course, c.distance);
        EXPECT_NEAR(p.lat, c.expected.lat, 1e-9);
        EXPECT_NEAR(p.lon, c.expected.lon, 1e-9);
    }
}

// The taxiway decoder's shortcut must store what offset_position gives, to the last bit, at any
// place and in every direction, the poles and the date line included.
TEST(CompassOffsets, GiveOffsetPositionsCoordinatesExactly) {
    // The last two places lie within 0.0001 degrees of the date line, and 1e6 metres north from
    // 89.9999 passes the pole, so the wrapping is tested as well as the plain sums.
    const LatLon places[] = {{0, 0},        {47.4498, -122.3118}, {-33.9461, 151.1772},
                             {89.9999, 10}, {-89.5, -179.9999},   {12.34567, 179.99995}};
    const double distances[] = {0.001, 0.5, 12.75, 333.3, 4096, 1e6};
    for (const LatLon& place : places) {
        const CompassOffsets offsets(place.lat, place.lon);
        for (const double distance : distances) {
            SCOPED_TRACE(testing::Message()
                         << place.lat << ", " << place.lon << " by " << distance);
            // The sign of the distance chooses the direction: positive is north or east, negative
            // is south or west. offset_position gets the matching course along with the same
            // signed distance.
            EXPECT_EQ(offsets.latitude(distance),
                      offset_position(place.lat, place.lon, 0, distance).lat);
            EXPECT_EQ(offsets.latitude(-distance),
                      offset_position(place.lat, place.lon, 180, -distance).lat);
            EXPECT_EQ(offsets.longitude(distance),
                      offset_position(place.lat, place.lon, 90, distance).lon);
            EXPECT_EQ(offsets.longitude(-distance),
                      offset_position(place.lat, place.lon, 270, -distance).lon);
        }
        EXPECT_EQ(offsets.latitude(0), place.lat);
        EXPECT_EQ(offsets.longitude(0), place.lon);
    }
}

// The stored bytes, so that a zero's sign counts too.
std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Every taxiway point and parking spot of the benchmarks' generated world (bench/support): 20,000
// airports, their reference points decoded from the words the generator writes.
TEST(CompassOffsets, GiveOffsetPositionsCoordinatesAtEveryPointOfTheGeneratedWorld) {
    int differing = 0;
    for (int index = 0; index < 20000; ++index) {
        // Latitude climbs by 0.1 degrees over 1200 airports, then starts again in a band 20
        // degrees further east. Index 12345 is the 345th of band 10: latitude -60 + 34.5 = -25.5,
        // longitude -170 + 200 + 0.04 = 30.04.
        const double lat = -60 + (index % 1200) * 0.1;
        const int band = index / 1200;
        const double lon = -170 + band * 20.0 + (index % 7) * 0.01;
        // Going through the integer units and back gives the coordinates the rounding of the
        // stored form, which tidy decimal degrees would not have.
        const LatLon place{
            base::latitude_degrees(*base::to_i32(lat * base::latitude_units_per_90_degrees / 90)),
            base::angle_degrees(static_cast<std::int32_t>(
                base::round_half_even(lon / 360 * base::angle_units_per_circle)))};
        const CompassOffsets offsets(place.lat, place.lon);
        // The two axes are checked apart, each against its own offset_position call from the
        // reference point. A zero offset is left out, and each mismatch adds one to the count.
        auto check = [&](double x, double y) {
            const LatLon exact = offset_position(place.lat, place.lon, y > 0 ? 0 : 180, y);
            const LatLon exact_x = offset_position(place.lat, place.lon, x > 0 ? 90 : 270, x);
            differing += y != 0 && bits(offsets.latitude(y)) != bits(exact.lat);
            differing += x != 0 && bits(offsets.longitude(x)) != bits(exact_x.lon);
        };
        // These 40 points lie 40.5 apart eastward, with northings cycling through 0, 30.25, 60.5
        // and 90.75. With the 20 spots below they make 108 comparisons for each airport, so only
        // the total is asserted.
        for (int i = 0; i < 40; ++i) {
            check(static_cast<float>(i * 40.5), static_cast<float>((i % 4) * 30.25));
        }
        for (int i = 0; i < 20; ++i) {
            check(static_cast<float>(i * 30), 200);
        }
    }
    EXPECT_EQ(differing, 0);
}

// Starts placed so that the offset lands just beside a half-way point of the sixth decimal, on
// either side of the margin within which the great-circle steps decide, and on it.
TEST(CompassOffsets, GiveOffsetPositionsCoordinatesNextToHalfWayValues) {
    const double distances[] = {0.5, 40.5, 333.3, 4096, 60000};
    // The values crowd around 1e-10 from both sides, with 9e-11 just below it and 1.1e-10 just
    // above. The last pair, 4.9e-7, lies almost half a sixth-decimal step away, close to a value
    // that needs no rounding.
    const double beside[] = {0,      1e-15,  -1e-15, 3e-13,  -3e-13,  1e-11,    -1e-11,
                             9e-11,  -9e-11, 1e-10,  -1e-10, 1.1e-10, -1.1e-10, 5e-10,
                             -5e-10, 2e-9,   -2e-9,  4.9e-7, -4.9e-7};
    const double half_ways[] = {47.4498225, -33.9461115, 0.0000005,
                                60.1234565, 84.9000015,  -84.9999995};
    const double longitude_half_ways[] = {-122.3118225, 151.1772215, 179.8999995, -0.0000015,
                                          8.5000005};
    const double latitudes[] = {0.3, 47.45, -33.95, 78.25, -84.9};
    for (const double distance : distances) {
        // Metres become nautical miles, which are minutes of arc, and then radians: 4096 metres is
        // 2.2117 minutes, or about 0.000643.
        const double d = distance / 1852 * pi / 10800;
        for (const double e : beside) {
            SCOPED_TRACE(testing::Message()
                         << std::setprecision(17) << "by " << distance << ", beside by " << e);
            for (const double half_way : half_ways) {
                // The start is worked back from the target. For 4096 metres the arc is 0.036861
                // degrees, so a start near 47.412961 lands beside 47.4498225 when moved north; the
                // southward start lies as far on the other side.
                const double north_start = half_way + e - d * 180 / pi;
                const double south_start = half_way + e + d * 180 / pi;
                EXPECT_EQ(bits(CompassOffsets(north_start, 10).latitude(distance)),
                          bits(offset_position(north_start, 10, 0, distance).lat));
                EXPECT_EQ(bits(CompassOffsets(south_start, 10).latitude(-distance)),
                          bits(offset_position(south_start, 10, 180, -distance).lat));
            }
            for (const double lat : latitudes) {
                // Leaving due east along a great circle bends slightly towards the equator, so
                // sin_phi is the sine of the latitude at the end, not at the start. The root below
                // turns it into that latitude's cosine, which widens the turn in longitude: at
                // 78.25 degrees it is about 4.9 times the arc.
                const double sin_phi = std::sin(lat * pi / 180) * std::cos(d);
                const double turn =
                    std::asin(std::sin(d) / std::sqrt(1 - sin_phi * sin_phi)) * 180 / pi;
                for (const double half_way : longitude_half_ways) {
                    const double east_start = half_way + e - turn;
                    // This start can lie beyond 180: at latitude 0.3, 60000 metres west to
                    // 179.8999995 begins near 180.44. Both sides of the comparison get the same
                    // start, so they have to wrap it alike.
                    const double west_start = half_way + e + turn;
                    EXPECT_EQ(bits(CompassOffsets(lat, east_start).longitude(distance)),
                              bits(offset_position(lat, east_start, 90, distance).lon));
                    EXPECT_EQ(bits(CompassOffsets(lat, west_start).longitude(-distance)),
                              bits(offset_position(lat, west_start, 270, -distance).lon));
                }
            }
        }
    }
}

} // namespace
} // namespace velquist::geo
