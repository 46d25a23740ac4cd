// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/bgl_image.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace velquist::scan {

// Header and facility-section words the walk reads.
inline constexpr std::int32_t bgl_signature_pos = 118;
inline constexpr std::uint32_t bgl_signature = 0x87654321;
inline constexpr std::int32_t bgl_header_value_pos = 144;
inline constexpr std::int32_t bgl_facility_pos = 156;
inline constexpr std::int32_t bgl_name_list_id = 0x30001;
inline constexpr std::int32_t bgl_name_entry_type = 0x30002;
inline constexpr std::int32_t bgl_airport_kind = 0x50001;

// True exactly when the u32 at offset 118 of the open file is 0x87654321; a file too short to hold
// it answers false. Moves the file position.
bool bgl_signature_ok(std::FILE* file);

// The whole file, read from its first byte in one sequential read. A file that cannot be read, or
// that is too long for 32-bit positions, gives the empty image (the single zero byte).
BglImage load_bgl_image(std::FILE* file);

// Called for every airport of the name list with the position of its record group (whose header
// the walk has tested) and its name. Returning false is a failure of the walk.
using AirportHandler =
    std::function<bool(const BglImage& image, std::int32_t group_pos, const std::string& name)>;

// Walks the facility section's name-list blocks in file order and hands every airport to the
// handler. False when a failure reaches the caller: any failure before the first airport entry, or
// a second one; the first failure after that is absorbed and the walk goes on with the next entry.
// A file without a facility section, or with a header value other than 1, is walked without
// effect and gives true. The walk always ends, after work proportional to the image's size.
[[nodiscard]] bool walk_bgl_image(const BglImage& image, const AirportHandler& handler);

} // namespace velquist::scan
