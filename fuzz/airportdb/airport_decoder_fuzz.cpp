// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes arbitrary bytes as one airport's record group and appends it to a scratch database,
// which is then listed and loaded back: the record must come back byte for byte as decoded.
#include "airportdb/airport_database.h"
#include "airportdb/airport_decoder.h"
#include "airportdb/airport_record_codec.h"
#include "airportdb/database_file.h"
#include "platform/paths.h"
#include "scan/bgl_image.h"
#include "scratch_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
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
    const std::string& folder = fuzzing::scratch_folder("decoder");
    std::error_code ec;
    fs::remove(fs::path(folder) / std::string(airportdb::database_file_name), ec);

    std::uint64_t room = UINT64_MAX;
    airportdb::DatabaseAppender database(
        platform::join_path(folder, airportdb::database_file_name));
    airportdb::AirportRecord record = airportdb::decode_airport(image, 0, "Fuzz", grid);
    airportdb::AirportRecord expected = record;
    if (airportdb::append_airport_to(database, record, room) != airportdb::Appended::Yes ||
        !database.close()) {
        __builtin_trap();
    }
    const auto heads = airportdb::list_airports(folder);
    if (heads.size() != 1 || heads[0].position != 1) {
        __builtin_trap();
    }
    const auto loaded = airportdb::load_airport(folder, 1);
    if (!loaded) {
        __builtin_trap();
    }
    expected.next_pos = loaded->next_pos;
    // Compared as stored bytes, so that a not-a-number compares equal to itself.
    if (airportdb::encode_airport_record(*loaded) != airportdb::encode_airport_record(expected)) {
        __builtin_trap();
    }
    return 0;
}
