// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/little_endian.h"

#include <gtest/gtest.h>

namespace velquist::base {
namespace {

// Checks the bytes the little-endian writer produces and reads values back, where a read past the
// end gives no value and leaves the position unchanged.
TEST(LittleEndian, WriterProducesLittleEndianBytes) {
    LittleEndianWriter w;
    w.i16(-1);
    w.i32(0x01020304);
    w.text16("AB");
    w.f64(1.0);
    const std::vector<std::uint8_t> expected = {
        0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x02, 0x00, 'A', 'B', 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(w.take(), expected);
}

TEST(LittleEndian, ReaderRoundTripsAndRefusesToPassTheEnd) {
    LittleEndianWriter w;
    w.u8(7);
    w.i32(-123456);
    w.f64(-47.25);
    w.text16("\xC9t\xE9");
    const auto bytes = w.take();

    LittleEndianReader r(bytes);
    EXPECT_EQ(r.u8(), 7);
    EXPECT_EQ(r.i32(), -123456);
    EXPECT_EQ(r.f64(), -47.25);
    EXPECT_EQ(r.text16(), "\xC9t\xE9");
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_FALSE(r.u8().has_value());

    // The count announces 5 characters but only 2 follow. The failed read also gives back the two
    // count bytes, so u16 can still read the 5; i32 then fails with 2 bytes left.
    const std::vector<std::uint8_t> short_text = {5, 0, 'a', 'b'};
    LittleEndianReader t(short_text);
    EXPECT_FALSE(t.text16().has_value());
    EXPECT_EQ(t.position(), 0u);
    EXPECT_EQ(t.u16(), 5);
    EXPECT_FALSE(t.i32().has_value());
    EXPECT_EQ(t.position(), 2u);
}

} // namespace
} // namespace velquist::base
