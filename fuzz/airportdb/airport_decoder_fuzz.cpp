// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes arbitrary bytes as one airport's record group and appends it to a database held in
// memory, which is then listed and loaded back: the record must come back byte for byte as decoded.
// Decoding into a used record must give the same record, and the scan's decoding the same bytes.
#include "airportdb/airport_database.h"
#include "airportdb/airport_decoder.h"
#include "airportdb/airport_record_codec.h"
#include "airportdb/database_file.h"
#include "scan/bgl_image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const scan::BglImage image =
        scan::BglImage::from_file_bytes(std::vector<std::uint8_t>(data, data + size));
    static const geo::MagVarGrid grid = [] {
        geo::MagVarGrid g;
        for (std::size_t k = 0; k < g.values.size(); ++k) {
            g.values[k] = static_cast<std::int16_t>(k * 7919);
        }
        return g;
    }();
    std::uint64_t room = UINT64_MAX;
    airportdb::DatabaseAppender database = airportdb::DatabaseAppender::in_memory();
    airportdb::AirportRecord record = airportdb::decode_airport(image, 0, "Fuzz", grid);
    // Decoded into the record the input before left behind, as the scan reuses one, it is the same.
    static airportdb::AirportRecord used;
    airportdb::decode_airport(image, 0, "Fuzz", grid, used);
    if (airportdb::encode_airport_record(used) != airportdb::encode_airport_record(record)) {
        __builtin_trap();
    }
    // The scan's decoding with its taxiway lists written straight as stored bytes, when it takes
    // the airport, gives the record's bytes.
    static airportdb::StoredTaxiwayLists lists;
    if (airportdb::decode_airport(image, 0, "Fuzz", grid, used, lists)) {
        base::LittleEndianWriter stored;
        airportdb::encode_airport_record(used, lists, stored);
        if (stored.take() != airportdb::encode_airport_record(record)) {
            __builtin_trap();
        }
    }
    if (airportdb::append_airport_to(database, record, room) != airportdb::Appended::Yes) {
        __builtin_trap();
    }
    airportdb::DatabaseFile file = airportdb::DatabaseFile::over_bytes(database.memory());
    std::vector<airportdb::AirportHead> heads;
    const airportdb::AirportWalkEnd end = airportdb::walk_airports(
        file, [&heads](const airportdb::AirportHead& head) { heads.push_back(head); });
    if (end.damaged || heads.size() != 1 || heads[0].position != 1) {
        __builtin_trap();
    }
    const auto loaded = airportdb::load_airport(file, 1);
    if (!loaded) {
        __builtin_trap();
    }
    // The appended bytes are the decoded record as stored; compared as bytes, so that a
    // not-a-number compares equal to itself.
    if (airportdb::encode_airport_record(*loaded) != database.memory()) {
        __builtin_trap();
    }
    return 0;
}
