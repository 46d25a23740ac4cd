// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/bgl_image.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace velquist::scan {

BglImage BglImage::from_file_bytes(const std::vector<std::uint8_t>& file_bytes) {
    BglImage image;
    // Room for the extra byte is reserved up front, so appending it does not reallocate. An empty
    // file gives an image of one zero byte.
    image.bytes.reserve(file_bytes.size() + 1);
    image.bytes.assign(file_bytes.begin(), file_bytes.end());
    image.bytes.push_back(0);
    return image;
}

// The position is 64-bit so that callers can add up to 3 to the largest 32-bit position without
// overflow. The trailing zero byte counts as inside.
static bool inside(const BglImage& image, std::int64_t pos) {
    return pos >= 0 && pos < static_cast<std::int64_t>(image.bytes.size());
}

std::uint8_t read_u8(const BglImage& image, std::int32_t pos) {
    return inside(image, pos) ? image.bytes[static_cast<std::size_t>(pos)] : 0;
}

// With 5 image bytes, position 2 has bytes 2 to 4 inside and gives their value; position 3 lacks
// its third byte and gives 0, as does position -1.
std::int32_t read_i32_at_edge(const BglImage& image, std::int32_t pos) {
    const std::int64_t p = pos;
    if (!inside(image, p) || !inside(image, p + 1) || !inside(image, p + 2)) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // A missing fourth byte leaves the top eight bits 0, so the result is then never negative.
        if (inside(image, p + i)) {
            value |= static_cast<std::uint32_t>(image.bytes[static_cast<std::size_t>(p + i)])
                     << (8 * i);
        }
    }
    return std::bit_cast<std::int32_t>(value);
}

std::int16_t read_i16(const BglImage& image, std::int32_t pos) {
    const std::int64_t p = pos;
    if (!inside(image, p) || !inside(image, p + 1)) {
        return 0;
    }
    const auto low = image.bytes[static_cast<std::size_t>(p)];
    const auto high = image.bytes[static_cast<std::size_t>(p + 1)];
    // The bytes are joined unsigned and then reinterpreted: 0xFF and 0xFF make 65535, which
    // becomes -1.
    return std::bit_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// The bytes outside the image read as 0 and are skipped like the zeros inside it, so the text is
// the non-zero bytes of the part of pos..pos+count-1 that lies inside, copied at once.
std::string read_text(const BglImage& image, std::int32_t pos, std::int16_t count) {
    std::string text;
    // A negative start shortens the range: pos -2 with count 5 reads positions 0 to 2.
    const std::int64_t first = std::max<std::int64_t>(pos, 0);
    // Positions are 32-bit: none lies beyond the largest.
    const std::int64_t last =
        std::min({std::int64_t{pos} + count, static_cast<std::int64_t>(image.bytes.size()),
                  std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1});
    // Catches a count of zero or less and a range wholly outside the image, before the length is
    // cast to unsigned.
    if (first >= last) {
        return text;
    }
    // Sized for the case of no zero bytes, since copy_if writes into existing room; the second
    // resize trims the rest.
    text.resize(static_cast<std::size_t>(last - first));
    const auto* begin = image.bytes.data() + first;
    const auto end = std::copy_if(begin, image.bytes.data() + last, text.begin(),
                                  [](std::uint8_t byte) { return byte != 0; });
    text.resize(static_cast<std::size_t>(end - text.begin()));
    return text;
}

} // namespace velquist::scan
