// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/magdec_file.h"

#include "platform/regular_file.h"
#include "scan/bgl_image.h"

#include <limits>
#include <vector>

namespace velquist::scan {

namespace {

// The bytes of [offset, offset + length) that the file holds, fewer where it ends; nullopt on a
// read error.
std::optional<std::vector<std::uint8_t>> read_span(platform::RegularFile& file,
                                                   std::uint64_t offset, std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    const auto got = file.read_at(offset, bytes);
    if (!got) {
        return std::nullopt;
    }
    bytes.resize(*got);
    return bytes;
}

constexpr std::size_t table_bytes = 2 * geo::MagVarGrid{}.values.size();

} // namespace

// Only the pointer and the table are read, each as an image of its own: the pointer's image is the
// file's start and the table's the bytes from its first value on, each followed by the image's zero
// byte, which stands where the file ends just as in an image of the whole file. So a huge file
// costs no more than the table, and a short one loads exactly as before.
MagvarLoad load_magvar_grid(geo::MagVarGrid& grid, std::string_view path) {
    auto file = platform::RegularFile::open(path, platform::OpenMode::Read);
    if (!file) {
        return {};
    }
    auto head = read_span(*file, 0, static_cast<std::size_t>(magvar_table_pointer_pos) + 4);
    if (!head) {
        return {};
    }
    const std::int64_t table = read_i32(BglImage::from_file_bytes(*head), magvar_table_pointer_pos);
    if (table <= 0) {
        return {};
    }
    const std::int64_t first = table + 8;
    auto values = read_span(*file, static_cast<std::uint64_t>(first), table_bytes);
    if (!values) {
        return {};
    }
    const bool whole =
        values->size() == table_bytes && first + static_cast<std::int64_t>(table_bytes) - 1 <=
                                             std::numeric_limits<std::int32_t>::max();
    const BglImage image = BglImage::from_file_bytes(*values);
    for (std::size_t k = 0; k < grid.values.size(); ++k) {
        const auto at = static_cast<std::int64_t>(2 * k);
        grid.values[k] = first + at <= std::numeric_limits<std::int32_t>::max()
                             ? read_i16(image, static_cast<std::int32_t>(at))
                             : std::int16_t{0};
    }
    return {true, whole};
}

} // namespace velquist::scan
