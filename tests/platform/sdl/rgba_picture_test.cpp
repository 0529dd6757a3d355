/*
 * Round-trips generated pictures through EncodePng and DecodePng and compares the whole result,
 * then feeds both functions input they must refuse with a PngError.
 */
#include "platform/sdl/rgba_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Lumora::Platform::Sdl {
namespace {

// Every channel of every pixel distinct from its neighbours', alpha included, so that a swapped channel,
// a dropped row or a lost alpha shows.
RgbaPicture Pattern(int width, int height) {
    RgbaPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At the 37 x 23 used below the products stay within a byte (36 * 7 = 252, 22 * 11 =
            // 242), so no value wraps round.
            picture.pixels.push_back(static_cast<std::uint8_t>(x * 7));
            picture.pixels.push_back(static_cast<std::uint8_t>(y * 11));
            picture.pixels.push_back(static_cast<std::uint8_t>(x + y));
            picture.pixels.push_back(static_cast<std::uint8_t>(255 - x * 3));
        }
    }
    return picture;
}

TEST(RgbaPictureTest, APngKeepsEveryPixelAndItsSize) {
    const RgbaPicture picture = Pattern(37, 23);
    const std::string png = EncodePng(picture);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(DecodePng(png), picture);
}

TEST(RgbaPictureTest, WhatCannotBeEncodedOrDecodedIsSaid) {
    RgbaPicture truncated = Pattern(4, 4);
    truncated.pixels.pop_back();
    EXPECT_THROW(EncodePng(truncated), PngError);
    EXPECT_THROW(EncodePng(RgbaPicture{}), PngError);
    EXPECT_THROW(DecodePng("not a picture at all"), PngError);
    // A PNG starts with 8 signature bytes and a 25-byte header chunk, so 40 bytes keep the size
    // but no pixel data.
    const std::string cut = EncodePng(Pattern(16, 16)).substr(0, 40);
    EXPECT_THROW(DecodePng(cut), PngError);
}

} // namespace
} // namespace Lumora::Platform::Sdl
