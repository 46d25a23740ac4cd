// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"
#include "airportdb/airport_record_codec.h"
#include "geo/great_circle.h"
#include "scan/bgl_image.h"

#include <cstdint>
#include <string>

namespace velquist::airportdb {

// Block entry sizes inside a taxiway group record; the size tells the kind of block.
enum class TaxiwayBlock : std::int32_t {
    Names = 8,
    Points = 12,
    Parkings = 20,
    Paths = 32,
};

// A block count above this does not fit the record's 16-bit counts.
inline constexpr std::int32_t max_block_count = 32767;

// Fills the taxiway points, parking spots and taxiway paths of `record` from the taxiway group
// record at `record_pos`, whose offsets are metres east and north of `reference_point`. A block
// replaces the list of its kind, also one from an earlier group of the same airport. The names
// block ends the walk and names the paths: taxiway paths from its entries, runway paths
// "Runway " + the designator of the runway they name. False on a failure (a count above 32767 or
// above what the rest of the record, within the file, can hold; a radius beyond 32 bits; a runway
// path whose runway is not in the list), with the record left as far as it was filled.
[[nodiscard]] bool decode_taxiway_group(const scan::BglImage& image, std::int32_t record_pos,
                                        AirportRecord& record, const geo::LatLon& reference_point);

// decode_taxiway_group for an airport's first taxiway group (its lists absent before), writing the
// three lists straight into `lists` (emptied first) as the database stores them, the runway paths
// named from `runways`' runway list. True, with the lists holding what decode_taxiway_group fills
// in a new record, for a group whose every block decodes and whose names are letters; false for
// any other group, which only decode_taxiway_group decodes (a failure, or names that are numbers).
[[nodiscard]] bool decode_taxiway_group(const scan::BglImage& image, std::int32_t record_pos,
                                        const AirportRecord& runways,
                                        const geo::LatLon& reference_point,
                                        StoredTaxiwayLists& lists);

// The IEEE-754 single-precision value of a word; infinities and not-a-numbers give 0.
double decode_float32(std::int32_t word);

// The label of a parking spot from its name word: the upper-case name of its name code, a blank
// and its number (GATE A 5), or the number alone for a code without a name.
std::string parking_label(std::int32_t name_word);

} // namespace velquist::airportdb
