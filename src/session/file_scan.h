// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_database.h"
#include "geo/magnetic_variation.h"
#include "scan/bgl_image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velquist::session {

// What scanning one file gave, before anything of it reaches the database.
struct ScannedFile {
    enum class Outcome {
        Scanned,    // walked, or nothing to walk
        Unreadable, // could not be opened or read
        TooLarge,   // longer than an image can hold
    };
    Outcome outcome = Outcome::Scanned;
    // The walk ended on a failure (the airports before it are in `records`).
    bool walk_failed = false;
    // The file's airports, decoded and encoded in name-list order.
    airportdb::EncodedRecords records;
};

// A sound file's airports take fewer bytes in the database than they do in the file (a few times
// as many at most, for records that hold little besides their ids). Only a file whose name list
// hands the same record group to many entries gets near this, and it is held here, so that no
// file can make the database grow out of proportion to its own size.
inline constexpr std::uint64_t database_bytes_per_file_byte = 16;

// Opens, reads and walks one file into `image`, decoding every airport with `grid`. Touches
// nothing else, so files can be scanned on several threads at once, each with its own image.
ScannedFile scan_bgl_file(const std::filesystem::path& path, scan::BglImage& image,
                          const geo::MagVarGrid& grid);

} // namespace velquist::session
