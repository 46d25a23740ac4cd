// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as world_airports.dat: the walk, every listed record's load, the lookups
// by line text, and loads at positions the bytes pick. Whatever the file holds, nothing may read
// outside it or loop, and every listed record must load with the head it was listed with. The bytes
// are read in memory, through the same reads as a file's.
#include "airportdb/airport_database.h"
#include "airportdb/airport_record_codec.h"
#include "airportdb/database_file.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    airportdb::DatabaseFile file = airportdb::DatabaseFile::over_bytes(std::span(data, size));
    std::vector<airportdb::AirportHead> heads;
    static_cast<void>(airportdb::walk_airports(
        file, [&heads](const airportdb::AirportHead& head) { heads.push_back(head); }));
    for (const airportdb::AirportHead& head : heads) {
        const auto record = airportdb::load_airport(file, head.position);
        if (record && (record->name != head.name || record->icao != head.icao)) {
            __builtin_trap();
        }
    }
    if (!heads.empty()) {
        const airportdb::AirportHead& last = heads.back();
        // Whether they are found depends on the damage; the sanitizers judge the reads.
        static_cast<void>(
            airportdb::find_airports(file, airportdb::line_text(last.icao, last.name),
                                     airportdb::line_text(heads.front().icao, heads.front().name)));
    }
    for (std::size_t i = 0; i + 4 <= size && i < 64; i += 4) {
        std::uint32_t position = 0;
        for (std::size_t b = 0; b < 4; ++b) {
            position |= static_cast<std::uint32_t>(data[i + b]) << (8 * b);
        }
        static_cast<void>(airportdb::load_airport(file, std::bit_cast<std::int32_t>(position)));
    }
    // The codec straight on the bytes: a record that decodes encodes back to the bytes it came
    // from.
    if (const auto record = airportdb::decode_airport_record(std::span(data, size))) {
        const auto bytes = airportdb::encode_airport_record(*record);
        if (bytes.size() > size || !std::equal(bytes.begin(), bytes.end(), data)) {
            __builtin_trap();
        }
    }
    return 0;
}
