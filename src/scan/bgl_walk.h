// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/bgl_image.h"

#include <cstdint>
#include <functional>
#include <limits>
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

// The longest file an image can hold: its positions, the extra zero byte included, are 32-bit.
inline constexpr std::uint64_t max_bgl_file_length = std::numeric_limits<std::int32_t>::max() - 1;

// Whether the header gives the walk anything to do: a header value of 1 and a positive facility
// section position. Without them the walk ends before it reads anything else.
bool facility_section_present(const BglImage& image);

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
