// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/regular_file.h"
#include "scan/bgl_image.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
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

// True exactly when the u32 at offset 118 of the open file is 0x87654321; a file too short to hold
// it answers false, and so does one that cannot be read there.
bool bgl_signature_ok(platform::RegularFile& file);

// The same test telling a file too short for the signature (Absent) from one whose read fails
// (Unreadable): the scan reports the second as a failed file, not as a file that is no BGL.
enum class BglSignature { Present, Absent, Unreadable };
BglSignature read_bgl_signature(platform::RegularFile& file);

// Whether the file is longer than an image can hold; such a file is not loaded.
bool bgl_too_large(const platform::RegularFile& file);

// The whole file, read from its first byte in one sequential read; nullopt when it cannot be read
// or is too large. The image is read into `storage` (the bytes of the image before, say), so that
// a scan reuses one buffer: only what the file adds to its size is cleared before the read.
std::optional<BglImage> load_bgl_image(platform::RegularFile& file,
                                       std::vector<std::uint8_t> storage = {});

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
