// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/bgl_image.h"

#include <climits>
#include <gtest/gtest.h>

namespace velquist::scan {
namespace {

// Pins down how byte, 16-bit, 32-bit and text reads behave inside an image and past both of its
// ends. The tests share this constant image of seven file bytes, and L, its file length, is also
// the index of the zero byte that follows them. Positions outside the buffer read as zero or
// shorten the text.
const BglImage image = BglImage::from_file_bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0xF6, 0xFF});
constexpr std::int32_t L = 7;

TEST(BglImage, HoldsTheFileAndOneZeroByte) {
    EXPECT_EQ(image.bytes.size(), 8u);
    EXPECT_EQ(image.file_length(), L);
    EXPECT_EQ(read_u8(image, L - 1), 0xFF);
    EXPECT_EQ(read_u8(image, L), 0);
    EXPECT_EQ(read_u8(image, -1), 0);
    EXPECT_EQ(read_u8(image, INT32_MAX), 0);
    EXPECT_EQ(BglImage{}.file_length(), 0);
}

TEST(BglImage, ReadI32NearTheEnds) {
    struct Case {
        std::int32_t pos;
        std::int32_t value;
    };
    // Reads are little-endian: position 3 takes 44 55 F6 FF and gives 0xFFF65544. One byte outside
    // the buffer counts as zero, but at L - 1 two lie outside and the whole read gives 0, not
    // 0xFF.
    const Case cases[] = {
        {0, 0x44332211},
        {3, static_cast<std::int32_t>(0xFFF65544)},
        {L - 4, static_cast<std::int32_t>(0xFFF65544)},
        {L - 3, 0x00FFF655}, // the last three bytes; the fourth is the zero byte at L
        {L - 2, 0x0000FFF6}, // the zero byte at L is read, the fourth lies outside
        {L - 1, 0},
        {L, 0},
        {-1, 0},
        {-3, 0},
        {INT32_MIN, 0},
        {INT32_MAX - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(read_i32(image, c.pos), c.value);
    }
}

TEST(BglImage, ReadI16NearTheEnds) {
    EXPECT_EQ(read_i16(image, 0), 0x2211);
    EXPECT_EQ(read_i16(image, L - 2), static_cast<std::int16_t>(0xFFF6));
    EXPECT_EQ(read_i16(image, L - 1), 0x00FF); // the zero byte serves as the high byte
    EXPECT_EQ(read_i16(image, L), 0);
    EXPECT_EQ(read_i16(image, -1), 0);
}

TEST(BglImage, ReadTextSkipsZeroBytes) {
    const BglImage text = BglImage::from_file_bytes({'K', 0, 'S', 'E', 0, 0, 'A', 0xE9});
    // The length counts stored bytes, zero bytes included, so eight bytes give five characters
    // here. A start of -2 with length 3 spends two of them before the file and reaches only the K.
    EXPECT_EQ(read_text(text, 0, 8), "KSEA\xE9");
    EXPECT_EQ(read_text(text, 2, 2), "SE");
    EXPECT_EQ(read_text(text, 6, 100), "A\xE9");
    EXPECT_EQ(read_text(text, 0, 0), "");
    EXPECT_EQ(read_text(text, 0, -5), "");
    EXPECT_EQ(read_text(text, -2, 3), "K");
    EXPECT_EQ(read_text(text, INT32_MAX - 1, 32767), "");
}

} // namespace
} // namespace velquist::scan
