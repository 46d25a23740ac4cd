// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/twips.h"

#include <gtest/gtest.h>

namespace velquist::platform {
namespace {

TEST(Twips, FifteenTwipsAPixelAtNinetySixDotsPerInch) {
    EXPECT_EQ(twips_to_pixels(4680, 96), 312);
    EXPECT_EQ(twips_to_pixels(3555, 96), 237);
    EXPECT_EQ(pixels_to_twips(312, 96), 4680);
    EXPECT_EQ(twips_to_pixels(4680, 144), 468);
    // At 72 dots per inch a pixel is 20 twips: 7.5 pixels round to the even 8, 22.5 to 22.
    EXPECT_EQ(twips_to_pixels(150, 72), 8);
    EXPECT_EQ(twips_to_pixels(450, 72), 22);
}

} // namespace
} // namespace velquist::platform
