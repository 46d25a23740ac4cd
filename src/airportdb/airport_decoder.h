// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "airportdb/database_file.h"
#include "geo/magnetic_variation.h"
#include "scan/bgl_image.h"

#include <cstdint>
#include <string>

namespace velquist::airportdb {

// Facility record ids of an airport's record group. Any other id, 0 included, ends the airport.
enum class FacilityRecord : std::int32_t {
    AirportHeader = 0x10001,
    Runway = 0x10002,
    Unused3 = 0x10003,
    Ils = 0x10004,
    Unused5 = 0x10005,
    Icao = 0x10006,
    TaxiwayGroup = 0x11001,
    Com = 0x20001,
};

// COM service types and the frequency field each one fills.
enum class ComService : std::int32_t {
    Atis = 1,
    Ground = 5,
    Tower = 6,
    Clearance = 7,
    Approach = 8,
    Departure = 9,
    Center = 10,
};

// The only ILS-record kind that gives a runway its ILS frequency.
inline constexpr std::int32_t used_ils_kind = 4;

// What one airport's decoding needs besides the image: the database file the record is appended
// to, held open by the caller for the whole scan, and the variation grid. The counters belong to
// the caller (the scan driver), which reads them after the scan: `airport_count` is raised by one
// for every record written completely, `write_failed` set when an append fails, and `bytes_left`,
// the room the airports of the file being scanned may still take in the database, lowered by every
// record written. No pointer may be null.
struct DecodeContext {
    DatabaseAppender* database;
    const geo::MagVarGrid* grid;
    std::int32_t* airport_count;
    bool* write_failed;
    std::uint64_t* bytes_left;
};

// Decodes the airport whose record group starts at `group_pos` (its records follow the 16-byte
// group header) and appends it to the database file. A failure while decoding (a value that
// overflows its width, a frequency with hexadecimal letters, a runway path naming a runway the
// airport does not have) stops the decoding, and the record is appended as far as it was filled.
// False when the append fails, or when the record would take more than `bytes_left`: nothing of
// the record stays in the file and the failure goes back to the section walk.
[[nodiscard]] bool decode_airport(const scan::BglImage& image, std::int32_t group_pos,
                                  const std::string& name, const DecodeContext& ctx);

// The record decode_airport appends, as far as its decoding got.
AirportRecord decode_airport_facilities(const scan::BglImage& image, std::int32_t group_pos,
                                        const std::string& name, const geo::MagVarGrid& grid);

} // namespace velquist::airportdb
