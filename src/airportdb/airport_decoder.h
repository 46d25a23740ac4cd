// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "airportdb/airport_record_codec.h"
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

// Decodes the airport whose record group starts at `group_pos` (its records follow the 16-byte
// group header) into the record the database stores. A failure while decoding (a value that
// overflows its width, a frequency with hexadecimal letters, a runway path naming a runway the
// airport does not have) stops the decoding, and the record is given as far as it was filled.
AirportRecord decode_airport(const scan::BglImage& image, std::int32_t group_pos,
                             const std::string& name, const geo::MagVarGrid& grid);

// decode_airport into `record`, which is overwritten whole; the storage of its lists is kept, so
// that a scan decoding airport after airport into one record allocates nothing for most of them.
void decode_airport(const scan::BglImage& image, std::int32_t group_pos, const std::string& name,
                    const geo::MagVarGrid& grid, AirportRecord& record);

// The scan's decoding: decode_airport into `record` with its taxiway lists written straight into
// `lists` as the database stores them (the record's own stay absent), for the usual airport, so
// that they are neither built as elements nor encoded from them. False for an airport whose
// taxiway groups only the record can hold (more than one, one that fails, or names that are
// numbers): that one is decoded with decode_airport. encode_airport_record(record, lists) then
// gives the bytes encode_airport_record gives for decode_airport's record.
[[nodiscard]] bool decode_airport(const scan::BglImage& image, std::int32_t group_pos,
                                  const std::string& name, const geo::MagVarGrid& grid,
                                  AirportRecord& record, StoredTaxiwayLists& lists);

} // namespace velquist::airportdb
