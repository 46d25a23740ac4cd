// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/file_scan.h"

#include "airportdb/airport_decoder.h"
#include "platform/regular_file.h"
#include "scan/bgl_file.h"
#include "scan/bgl_walk.h"

namespace velquist::session {

// Only a regular file is opened, so a FIFO or device named like a BGL cannot hold the scan up. A
// file whose header shows no facility section is not read further: it adds nothing either way.
// A record that would take more than the file's room stays out whole and fails the walk.
ScannedFile scan_bgl_file(const std::filesystem::path& path, scan::BglImage& image,
                          const geo::MagVarGrid& grid) {
    ScannedFile scanned;
    auto file = platform::RegularFile::open_native(path, platform::OpenMode::Read);
    if (!file) {
        scanned.outcome = ScannedFile::Outcome::Unreadable;
        return scanned;
    }
    switch (scan::read_bgl_file(*file, image)) {
    case scan::BglFileRead::Walkable:
        break;
    case scan::BglFileRead::NotBgl:
    case scan::BglFileRead::NothingToWalk:
        return scanned;
    case scan::BglFileRead::TooLarge:
        scanned.outcome = ScannedFile::Outcome::TooLarge;
        return scanned;
    case scan::BglFileRead::Unreadable:
        scanned.outcome = ScannedFile::Outcome::Unreadable;
        return scanned;
    }
    std::uint64_t room =
        static_cast<std::uint64_t>(image.file_length()) * database_bytes_per_file_byte;
    // One record and one set of stored lists for all the file's airports, so that their storage
    // serves them all.
    airportdb::AirportRecord record;
    airportdb::StoredTaxiwayLists lists;
    scanned.walk_failed = !scan::walk_bgl_image(
        image, [&](const scan::BglImage& walked, std::int32_t group_pos, const std::string& name) {
            if (airportdb::decode_airport(walked, group_pos, name, grid, record, lists)) {
                return scanned.records.add(record, lists, room);
            }
            airportdb::decode_airport(walked, group_pos, name, grid, record);
            return scanned.records.add(record, room);
        });
    return scanned;
}

} // namespace velquist::session
