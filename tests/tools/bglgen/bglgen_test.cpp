// SPDX-License-Identifier: GPL-3.0-or-later
#include "airportdb/airport_database.h"
#include "airportdb/airport_decoder.h"
#include "airportdb/database_file.h"
#include "bglgen/description_error.h"
#include "bglgen/local_offset.h"
#include "bglgen/magdec_description.h"
#include "bglgen/scenery_description.h"
#include "geo/great_circle.h"
#include "geo/magnetic_variation.h"
#include "platform/paths.h"
#include "scan/bgl_walk.h"
#include "scan/magdec_file.h"
#include "support/temp_folder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace velquist::bglgen {
namespace {

using nlohmann::json;
using testing::TempFolder;

// Decodes the generated file's airports as the scan would and gives back the records in file
// order, each as the database stores it.
std::vector<airportdb::AirportRecord> scan_records(const std::vector<std::uint8_t>& file) {
    TempFolder dir;
    // The largest possible value, so that no append is turned away for lack of room.
    std::uint64_t room = UINT64_MAX;
    airportdb::DatabaseAppender database(
        platform::join_path(dir.str(), airportdb::database_file_name));
    const scan::BglImage image = scan::BglImage::from_file_bytes(file);
    EXPECT_TRUE(scan::walk_bgl_image(
        image, [&](const scan::BglImage& i, std::int32_t pos, const std::string& name) {
            airportdb::AirportRecord record = airportdb::decode_airport(i, pos, name, {});
            return airportdb::append_airport_to(database, record, room) == airportdb::Appended::Yes;
        }));
    // The database is closed before it is read back, so the records below come from the finished
    // file and not from the appender.
    EXPECT_TRUE(database.close());
    std::vector<airportdb::AirportRecord> records;
    // The list gives only heads. Each head's position is what load_airport needs to fetch the full
    // record.
    for (const auto& head : airportdb::list_airports(dir.str())) {
        records.push_back(*airportdb::load_airport(dir.str(), head.position));
    }
    return records;
}

// One airport uses the description's alternative forms side by side: frequencies by mhz or word,
// services by name or number, places by latitude and longitude or by x and y, parking names by
// parts or as one word. The second airport has only the required keys.
const json demo_field = json::parse(R"({
  "airports": [
    {
      "name": "Caf\u00e9 Field", "icao": "zzcf", "lat": 47.5, "lon": -122.3, "elevation_ft": 433,
      "frequencies": [
        {"service": "tower", "mhz": 118.3}, {"service": "tower", "mhz": 119.9},
        {"service": "atis", "word": "0x1187500"}, {"service": 10, "mhz": 125.6}
      ],
      "runways": [
        {"number": 16, "letter": "L", "lat": 47.5, "lon": -122.3, "true_heading": 180.34,
         "length_ft": 11900, "width_ft": 150,
         "ils": [{"course_true": 180.34, "mhz": 110.3}, {"course_true": 0.3, "mhz": 111.7, "kind": 3}]},
        {"number": 40, "lat": 47.51, "lon": -122.3, "true_heading": 90, "length_ft": 3000,
         "width_ft": 75, "elevation_ft": 500}
      ],
      "taxiways": {
        "points": [{"lat": 47.51234, "lon": -122.28765}, {"kind": 3, "x": 0, "y": -500}],
        "parkings": [
          {"lat": 47.49, "lon": -122.31, "radius_m": 30.48, "name_code": 12, "number": 5},
          {"x": 10, "y": 0, "radius_m": 3.048, "name_word": 652}
        ],
        "paths": [
          {"kind": 0, "start": 0, "end": 1, "name_index": 1},
          {"kind": 1, "start": 0, "end": 1, "name_index": 0},
          {"kind": 2, "start": 1, "end": 0, "name_index": 7}
        ],
        "names": ["", "Alpha"]
      }
    },
    {"name": "Bare", "lat": -53, "lon": 179.999, "elevation_ft": 0}
  ]
})");

TEST(Bglgen, DescribedAirportsComeBackFromAScan) {
    const auto records = scan_records(build_scenery(demo_field));
    ASSERT_EQ(records.size(), 2u);
    const airportdb::AirportRecord& r = records[0];
    // The two-byte UTF-8 letter of the JSON is stored as the single byte 0xE9.
    EXPECT_EQ(r.name, "Caf\xE9 Field");
    EXPECT_EQ(r.icao, "ZZCF");
    EXPECT_NEAR(r.latitude, 47.5, 1e-5);
    EXPECT_NEAR(r.longitude, -122.3, 1e-7); // angle units of 8.4e-8 degrees
    EXPECT_EQ(r.elevation_ft, 433);
    // The description gives two tower frequencies, and the first one is kept.
    EXPECT_EQ(r.freq_tower, "118.3");
    // The word 0x1187500 holds the frequency as decimal digits: 118.7500, shown without the
    // trailing zeros.
    EXPECT_EQ(r.freq_atis, "118.75");
    EXPECT_EQ(r.freq_center, "125.6");

    ASSERT_EQ(r.runway_count, 2);
    const airportdb::RunwayEntry& main = r.runways.elements[0];
    EXPECT_EQ(main.designator, "16L");
    // The other end is 16 + 18 = 34, and left becomes right when seen from there.
    EXPECT_EQ(main.designator_recip, "34R");
    EXPECT_EQ(main.mag_heading, 180);
    EXPECT_EQ(main.mag_heading_recip, 0); // -359.66 rounds to -360, which folds to 0
    EXPECT_EQ(main.ils_freq, "110.3");
    EXPECT_EQ(main.ils_freq_recip, ""); // kind 3 is not used
    EXPECT_EQ(main.length_raw, 11900);
    // This runway gives no elevation, so it takes the airport's 433 ft.
    EXPECT_EQ(main.elevation_ft, 433);
    // Number 40 lies beyond the headings 1 to 36, and the designator comes back empty.
    EXPECT_EQ(r.runways.elements[1].designator, "");
    // Described as 500 ft. One foot is lost on the way through the file, so the expected value is
    // 499.
    EXPECT_EQ(r.runways.elements[1].elevation_ft, 499);

    ASSERT_EQ(r.taxi_point_count, 2);
    EXPECT_NEAR(r.taxi_points.elements[0].lat, 47.51234, 1e-6);
    EXPECT_NEAR(r.taxi_points.elements[0].lon, -122.28765, 1e-6);
    EXPECT_EQ(r.taxi_points.elements[1].point_kind, 3);
    // The point was given as x 0 and y -500, which is 500 to the south of the reference point.
    // -500 is exact as a float, so the results can be compared for equality.
    EXPECT_EQ(r.taxi_points.elements[1].lat,
              geo::offset_position(r.latitude, r.longitude, 180, 500).lat);
    ASSERT_EQ(r.parking_count, 2);
    EXPECT_EQ(r.parkings.elements[0].label, "GATE A 5");
    EXPECT_NEAR(r.parkings.elements[0].lat, 47.49, 1e-6);
    EXPECT_NEAR(r.parkings.elements[0].lon, -122.31, 1e-6);
    EXPECT_EQ(r.parkings.elements[0].radius_ft, 100);
    // The same label from one word: 652 = 5 * 128 + 12, that is number 5 above name code 12.
    EXPECT_EQ(r.parkings.elements[1].label, "GATE A 5");
    EXPECT_EQ(r.parkings.elements[1].radius_ft, 10);
    ASSERT_EQ(r.taxi_path_count, 3);
    EXPECT_EQ(r.taxi_paths.elements[0].name, "Alpha");
    // With kind 1 the index 0 leads to the first runway and not to the empty first entry of the
    // names list.
    EXPECT_EQ(r.taxi_paths.elements[1].name, "Runway 16L");
    // Index 7 is past the two names, so the number itself serves as the name.
    EXPECT_EQ(r.taxi_paths.elements[2].name, "7");

    const airportdb::AirportRecord& bare = records[1];
    EXPECT_EQ(bare.icao, "");
    EXPECT_FALSE(bare.runways.present);
    EXPECT_NEAR(bare.longitude, 179.999, 1e-7);
}

// Turns a position into a local offset and back with the same geometry function the decoder test
// compares against. The cases cover high latitudes, the southern hemisphere, a step across the
// date line (179.995 to -179.99 is only 0.015 degrees) and the origin.
TEST(Bglgen, PositionsGivenAsLatitudeAndLongitudeSurviveTheDecoder) {
    const struct {
        double ref_lat, ref_lon, lat, lon;
    } cases[] = {
        {47.45, -122.31, 47.46379733, -122.30775222},
        {78.2461, 15.4656, 78.25, 15.40},
        {-53.0026, -70.8546, -53.01, -70.83},
        {-16.4, 179.995, -16.39, -179.99},
        {0, 0, -0.02, 0.03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ref_lat) + " " + std::to_string(c.ref_lon));
        const LocalOffset o = local_offset(c.ref_lat, c.ref_lon, c.lat, c.lon);
        // The offsets are narrowed to float before going back, so the check includes the precision
        // lost by 32-bit storage.
        const double x = static_cast<float>(o.x);
        const double y = static_cast<float>(o.y);
        // Each axis is undone on its own from the reference point: x gives only the longitude and
        // y only the latitude.
        const double lon = geo::offset_position(c.ref_lat, c.ref_lon, x > 0 ? 90 : 270, x).lon;
        const double lat = geo::offset_position(c.ref_lat, c.ref_lon, y > 0 ? 0 : 180, y).lat;
        // 1.5e-6 degrees of latitude are about 17 cm on the ground.
        EXPECT_NEAR(lat, c.lat, 1.5e-6);
        EXPECT_NEAR(lon, c.lon, 1.5e-6);
    }
}

// Each description breaks one rule, so it is clear which message must come. The message starts
// with the path to the offending value, down to the array index.
TEST(Bglgen, DescriptionErrorsNameThePlace) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({})", "description: missing \"airports\""},
        {R"({"airports": [{"lat": 1, "lon": 2, "elevation_ft": 3}]})",
         "airports[0]: missing \"name\""},
        {R"({"airports": [{"name": "X", "lat": 95, "lon": 2, "elevation_ft": 3}]})",
         "airports[0].lat: latitude outside -90..90"},
        {R"({"airports": [{"name": "X", "lat": 1, "lon": 2, "elevation_ft": 3,
             "runways": [{"number": 9, "letter": "X", "lat": 1, "lon": 2, "true_heading": 90,
                          "length_ft": 1, "width_ft": 1}]}]})",
         "airports[0].runways[0].letter: expected one of"},
        {R"({"airports": [{"name": "X", "lat": 1, "lon": 2, "elevation_ft": 3,
             "frequencies": [{"service": "unicom", "mhz": 122.8}]}]})",
         "airports[0].frequencies[0].service: unknown service \"unicom\""},
        {R"({"airports": [{"name": "X", "lat": 1, "lon": 2, "elevation_ft": 3,
             "frequencies": [{"service": "tower", "mhz": 12345.6}]}]})",
         "airports[0].frequencies[0].mhz: frequency outside"},
        {R"({"airports": [{"name": "X", "lat": 1, "lon": 2, "elevation_ft": 3,
             "frequencies": [{"service": "tower", "word": "0xZZ"}]}]})",
         "airports[0].frequencies[0].word: expected a whole number"},
        {R"({"airports": [{"name": "X", "lat": 1, "lon": 2, "elevation_ft": 3,
             "taxiways": {"names": ["TOOLONGNAME"]}}]})",
         "airports[0].taxiways.names[0]: longer than 8 bytes"},
        {R"({"airports": [{"name": "X", "lat": 1, "lon": 2, "elevation_ft": 3,
             "taxiways": {"points": [{"x": 1}]}}]})",
         "airports[0].taxiways.points[0]: missing \"y\""},
        {R"({"airports": [{"name": "X", "lat": 1, "lon": 2, "elevation_ft": 1e12}]})",
         "airports[0].elevation_ft: does not fit 32 bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            build_scenery(json::parse(c.json));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const DescriptionError& e) {
            // rfind from position 0 matches only at the start, so the table can leave out the tail
            // of a longer message.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// A variation grid description whose value at (lat, lon east 0..359) is f(lat, lon).
json grid_description(double (*f)(int lat, int lon)) {
    // Builds 181 rows from south to north, both poles included, with 360 values each. Longitude
    // 359 is the last column because 360 would repeat 0.
    json rows = json::array();
    for (int lat = -90; lat <= 90; ++lat) {
        json row = json::array();
        for (int lon = 0; lon < 360; ++lon) {
            row.push_back(f(lat, lon));
        }
        rows.push_back(row);
    }
    return {
        {"lat_start", -90}, {"lat_step", 1}, {"lon_start", 0}, {"lon_step", 1}, {"values", rows}};
}

TEST(Bglgen, MagdecCarriesTheGrid) {
    TempFolder dir;
    const auto path =
        dir.write("magdec.bgl", build_magdec_file(grid_description([](int lat, int lon) {
                      // Latitude and longitude get different weights, so swapped axes or a shifted
                      // row would change the results. Longitudes from 180 on are folded to
                      // negative ones: 238 becomes -122 and adds -1.22.
                      return lat / 10.0 + (lon < 180 ? lon : lon - 360) / 100.0;
                  })));
    geo::MagVarGrid grid;
    ASSERT_TRUE(scan::load_magvar_grid(grid, path.string()));
    const struct {
        double lat, lon;
        int variation;
    } cases[] = {
        {47.4, -122.3, 3},               // 4.7 - 1.22 = 3.48
        {-53, -70.85, -6},               // -5.3 - 0.71 = -6.01
        {78.2, 15.5, 7},                 // 7.8 + 0.16 (15.5 rounds to 16) = 7.96
        {0, 0, 0},         {90, 100, 9}, // 10 degrees are 1820 units, 9.9976 degrees
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
        // The result is cut toward zero and not rounded: 7.96 gives 7, and -6.01 gives -6 where
        // rounding down would give -7.
        EXPECT_EQ(geo::magnetic_variation(grid, c.lat, c.lon), c.variation);
    }
}

// Each description starts as a valid zero grid and gets a single change, so the error can come
// only from that change.
TEST(Bglgen, MagdecRejectsOtherShapes) {
    json short_rows = grid_description([](int, int) { return 0.0; });
    // Leaves 180 rows instead of 181.
    short_rows["values"].erase(short_rows["values"].begin());
    json short_row = grid_description([](int, int) { return 0.0; });
    // Only row 5 is shortened, to 359 values, so checking the first row alone would not notice it.
    short_row["values"][5].erase(short_row["values"][5].begin());
    // At 65536 units to a turn, 200 degrees are about 36409 units, more than a signed 16-bit value
    // holds.
    json too_big = grid_description([](int lat, int) { return lat == 3 ? 200.0 : 0.0; });
    json west_first = grid_description([](int, int) { return 0.0; });
    west_first["lon_start"] = -180;
    for (const json* d : {&short_rows, &short_row, &too_big, &west_first}) {
        EXPECT_THROW(build_magdec_file(*d), DescriptionError);
    }
}

} // namespace
} // namespace velquist::bglgen
