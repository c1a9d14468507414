/*
 * Checks the halving step behind mip levels: each result pixel is the rounded mean, channel by
 * channel, of the 2 x 2 block it covers.
 */
#include "platform/render/MipLevels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bg::test {
namespace {

using ::testing::ElementsAre;

TEST(MipLevelsTest, EachPixelIsTheMeanOfThePixelsItCovers) {
    const std::uint8_t grey4x2[] = {0, 4,  100, 200, //
                                    8, 12, 50,  51};
    EXPECT_THAT(HalfSizeImage(grey4x2, 4, 2, 1), ElementsAre(6, 100))
        << "(0+4+8+12)/4, (100+200+50+51)/4 rounded";
    // With a single row just two pixels are averaged: (255 + 0) / 2 = 127.5 rounds up to 128.
    const std::uint8_t rgba2x1[] = {255, 0, 10, 255, 0, 255, 20, 0};
    EXPECT_THAT(HalfSizeImage(rgba2x1, 2, 1, 4), ElementsAre(128, 128, 15, 128)) << "channels apart";
    const std::uint8_t odd3x3[] = {9, 9, 90, 9, 9, 90, 90, 90, 90};
    EXPECT_THAT(HalfSizeImage(odd3x3, 3, 3, 1), ElementsAre(9)) << "the last row and column fall out";
    const std::uint8_t one[] = {77};
    EXPECT_THAT(HalfSizeImage(one, 1, 1, 1), ElementsAre(77)) << "a 1 x 1 level stays";
}

} // namespace
} // namespace bg::test
