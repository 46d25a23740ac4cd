// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::bgl_writer {

// Encoders for an airport's facility records (the bytes of a record group after its 16-byte
// header), shared by the decoder tests, the benchmarks and the scenery generator. Fields are the
// raw words the scenery stores; the conversions below turn degrees, feet and MHz into them.

// Record ids and COM service types as the scenery stores them.
inline constexpr std::int32_t airport_header_id = 0x10001;
inline constexpr std::int32_t runway_id = 0x10002;
inline constexpr std::int32_t unused_record_3_id = 0x10003;
inline constexpr std::int32_t ils_id = 0x10004;
inline constexpr std::int32_t unused_record_5_id = 0x10005;
inline constexpr std::int32_t icao_id = 0x10006;
inline constexpr std::int32_t taxiway_group_id = 0x11001;
inline constexpr std::int32_t com_id = 0x20001;

// Degrees north to signed metres north (90 degrees = 10001750 m), rounded half to even.
std::int32_t latitude_raw(double degrees);
// Degrees to an angle word with 2^32 units to the circle, wrapped into -180..180.
std::int32_t angle_raw(double degrees);
// MHz to a frequency word: the decimal digits of MHz x 10000 written as hexadecimal digits, so
// 118.75 gives 0x1187500. Throws std::invalid_argument for a negative value or more than 8 digits.
std::int32_t frequency_word(double mhz);
// A parking spot's name word: number x 128 + name code.
std::int32_t parking_name_word(std::int32_t name_code, std::int32_t number);

std::vector<std::uint8_t> airport_header_record(std::int32_t latitude, std::int32_t longitude,
                                                std::int32_t elevation_m);

struct RunwayFields {
    std::int32_t latitude = 0;  // centre, metres north
    std::int32_t longitude = 0; // centre, angle word
    std::int32_t elevation_m = 0;
    std::int32_t heading = 0; // true heading of the primary direction, angle word
    std::int32_t length_ft = 0;
    std::int32_t width_ft = 0;
    std::int32_t letter_code = 0; // 0 none, 1 L, 2 R, 3 C, 4 H
    std::int32_t number = 0;      // of the primary end
};
std::vector<std::uint8_t> runway_record(const RunwayFields& runway);

struct IlsFields {
    std::int32_t course = 0; // angle word
    std::int32_t frequency = 0;
    std::int32_t kind = 4;
};
std::vector<std::uint8_t> ils_record(const IlsFields& ils);

// The identifier's bytes as the record's payload, its size their count.
std::vector<std::uint8_t> icao_record(std::string_view icao);

std::vector<std::uint8_t> com_record(std::int32_t frequency, std::int32_t service);

// A record of `id` with `size` zero bytes of payload (the unused records, or an unknown id).
std::vector<std::uint8_t> plain_record(std::int32_t id, std::int32_t size);

// Taxiway group blocks: an 8-byte header (count, entry size) and the entries.
struct TaxiPointEntry {
    std::int32_t kind = 0;
    float x = 0; // metres east of the airport's reference point
    float y = 0; // metres north
};
struct ParkingSpotEntry {
    float x = 0;
    float y = 0;
    float radius_m = 0;
    std::int32_t name_word = 0;
};
struct TaxiPathEntry {
    std::int32_t kind = 0; // 0 taxiway, 1 runway, 2 to a parking spot
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t name_index = 0;
};
std::vector<std::uint8_t> point_block(const std::vector<TaxiPointEntry>& points);
std::vector<std::uint8_t> parking_block(const std::vector<ParkingSpotEntry>& parkings);
std::vector<std::uint8_t> path_block(const std::vector<TaxiPathEntry>& paths);
// Each name in 8 bytes, zero-padded; longer names are cut there.
std::vector<std::uint8_t> names_block(const std::vector<std::string>& names);
// A block header alone, for counts and entry sizes that do not match what follows.
std::vector<std::uint8_t> block_header(std::int32_t count, std::int32_t entry_size);

// The taxiway group record holding `blocks` one after the other.
std::vector<std::uint8_t>
taxiway_group_record(const std::vector<std::vector<std::uint8_t>>& blocks);

// The parts one after the other.
std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts);

} // namespace velquist::bgl_writer
