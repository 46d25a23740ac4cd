// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "base/little_endian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velquist::airportdb {

// The bytes world_airports.dat stores for a record: little-endian, nothing padded; a text is a u16
// count and its bytes; a list a u16 dimension count (0: absent) followed, when 1, by a u32 element
// count, an i32 lower bound and the elements. `next_pos` is written as the record holds it.
std::vector<std::uint8_t> encode_airport_record(const AirportRecord& record);
// The same bytes written behind what `out` holds.
void encode_airport_record(const AirportRecord& record, base::LittleEndianWriter& out);

// A record's three taxiway lists (points, parking spots, paths) already in their stored bytes,
// each list's dimension count, element count, lower bound and elements followed by its count
// field, as encode_airport_record writes them: the scan's decoder writes them straight here.
class StoredTaxiwayLists {
public:
    struct List {
        // The elements' stored bytes; a list with no element is absent.
        std::vector<std::uint8_t> elements;
        std::int32_t count = 0;
    };

    List points;
    List parkings;
    List paths;

    // Empties every list, keeping its storage.
    void clear();
};

// The record's bytes with `lists` in place of its own taxiway lists.
void encode_airport_record(const AirportRecord& record, const StoredTaxiwayLists& lists,
                           base::LittleEndianWriter& out);

// Where `next_pos` lies in the encoded record: behind the two leading texts.
std::size_t next_pos_offset(const AirportRecord& record);

// The record stored at the start of `bytes`, or nullopt when its fields do not fit in them or it
// is not one the writer could have made: a dimension count other than 0 or 1, or a count field
// that disagrees with its list (`runways` holds `runway_count` + 1 elements, every other list as
// many as its count, an absent list goes with a count of 0). Every element count is checked
// against the bytes left before anything is allocated, and whoever holds a loaded record may index
// its lists by its counts.
[[nodiscard]] std::optional<AirportRecord>
decode_airport_record(std::span<const std::uint8_t> bytes);

} // namespace velquist::airportdb
