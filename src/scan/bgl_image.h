// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace velquist::scan {

// Leaves the bytes a resize adds uninitialised: a file's read fills them, so clearing them first
// would only cost a pass over every byte.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using ImageBytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

// A whole file held as bytes. For a file of L bytes it holds positions 0..L: the file's bytes and
// one extra byte of value 0 at L. Every reader takes a signed 32-bit position and reads 0 outside
// the image, so a damaged file can steer a reader anywhere without a read outside the buffer.
struct BglImage {
    ImageBytes bytes = ImageBytes(1, 0);

    // The image of a file's contents: the bytes plus the trailing zero.
    static BglImage from_file_bytes(const std::vector<std::uint8_t>& file_bytes);

    // Position L, the extra zero byte.
    std::int64_t file_length() const { return static_cast<std::int64_t>(bytes.size()) - 1; }
};

std::uint8_t read_u8(const BglImage& image, std::int32_t pos);

// read_i32 where its four bytes do not all lie inside the image.
std::int32_t read_i32_at_edge(const BglImage& image, std::int32_t pos);

// Little-endian i32 at pos..pos+3. When one of the first three bytes lies outside the image the
// result is 0; when only the fourth does, the result is the unsigned value of the first three.
// Defined here: the decoders read every word of a file through it.
inline std::int32_t read_i32(const BglImage& image, std::int32_t pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) + 4 > image.bytes.size()) {
        return read_i32_at_edge(image, pos);
    }
    const std::uint8_t* b = image.bytes.data() + pos;
    return std::bit_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                       std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
}

// read_i32 at a position carried in 64 bits, so that no sum of damaged words overflows; a
// position beyond the 32-bit range lies outside every image and reads as 0 like any other.
inline std::int32_t read_word(const BglImage& image, std::int64_t pos) {
    if (pos < std::numeric_limits<std::int32_t>::min() ||
        pos > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return read_i32(image, static_cast<std::int32_t>(pos));
}

// Little-endian i16 at pos, pos+1; 0 when either byte lies outside the image.
std::int16_t read_i16(const BglImage& image, std::int32_t pos);

// `count` bytes from pos, zero bytes skipped (they do not end the text); count <= 0 gives "".
std::string read_text(const BglImage& image, std::int32_t pos, std::int16_t count);

} // namespace velquist::scan
