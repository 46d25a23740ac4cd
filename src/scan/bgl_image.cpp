// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/bgl_image.h"

#include <bit>
#include <limits>

namespace velquist::scan {

BglImage BglImage::from_file_bytes(const std::vector<std::uint8_t>& file_bytes) {
    BglImage image;
    image.bytes.reserve(file_bytes.size() + 1);
    image.bytes.assign(file_bytes.begin(), file_bytes.end());
    image.bytes.push_back(0);
    return image;
}

static bool inside(const BglImage& image, std::int64_t pos) {
    return pos >= 0 && pos < static_cast<std::int64_t>(image.bytes.size());
}

std::uint8_t read_u8(const BglImage& image, std::int32_t pos) {
    return inside(image, pos) ? image.bytes[static_cast<std::size_t>(pos)] : 0;
}

std::int32_t read_i32_at_edge(const BglImage& image, std::int32_t pos) {
    const std::int64_t p = pos;
    if (!inside(image, p) || !inside(image, p + 1) || !inside(image, p + 2)) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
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
    return std::bit_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

std::string read_text(const BglImage& image, std::int32_t pos, std::int16_t count) {
    std::string text;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t p = static_cast<std::int64_t>(pos) + i;
        if (p > INT32_MAX) {
            break;
        }
        const std::uint8_t byte = read_u8(image, static_cast<std::int32_t>(p));
        if (byte != 0) {
            text.push_back(static_cast<char>(byte));
        }
    }
    return text;
}

} // namespace velquist::scan
