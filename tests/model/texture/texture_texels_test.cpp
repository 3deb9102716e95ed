/*
 * Tests the CPU side of texture building in plain tests with no surface. It covers the
 * power-of-two helpers and the packing of 8-bit RGBA into the 16-bit formats. It also covers
 * texelsForImage, which lays a picture, turned by its orientation, into a zeroed buffer of padded
 * size and reports the content size and whether alpha is premultiplied.
 */
#include "model/texture/texture_texels.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/model/texture/texture_test_support.h"

namespace quilt {
namespace {

using testing::imageOf;
using testing::opaquePattern;
using testing::Rgba;
using testing::translucentPattern;

TEST(TextureTexels, PowersOfTwo) {
  // nextPowerOfTwo rounds up, with 0 giving 1; powerOfTwoAtMost rounds down, with 0 giving 0 and
  // 16383 giving 8192, as 16384 is one too many.
  const std::pair<unsigned, unsigned> next[] = {{0, 1},     {1, 1},     {2, 2},     {3, 4},
                                                {255, 256}, {256, 256}, {300, 512}, {1025, 2048}};
  for (auto [n, power] : next) EXPECT_EQ(nextPowerOfTwo(n), power) << n;
  const std::pair<unsigned, unsigned> atMost[] = {{0, 0},    {1, 1},       {3, 2},
                                                  {100, 64}, {4096, 4096}, {16383, 8192}};
  for (auto [n, power] : atMost) EXPECT_EQ(powerOfTwoAtMost(n), power) << n;
}

TEST(TextureTexels, PacksSixteenBitTexelsKeepingTheTopBits) {
  struct Case {
    TexturePixelFormat format;
    Rgba texel;
    uint16_t packed;
  };
  // Each channel keeps its top bits: 0x87 >> 3 = 0x10 for red, 0x43 >> 2 = 0x10 in green's six
  // bits, 0x0F >> 3 = 1 for blue; RGBA4444 keeps the top nibbles of 0x12, 0x34, 0x56 and 0x78,
  // giving 0x1357; in RGB5A1 alpha 128 sets the last bit, 127 leaves it clear, and green 0x1F << 6
  // = 0x07C0.
  const Case cases[] = {
      {TexturePixelFormat::RGB565, {255, 0, 0, 255}, 0xF800},
      {TexturePixelFormat::RGB565, {0, 255, 0, 0}, 0x07E0},
      {TexturePixelFormat::RGB565, {0, 0, 255, 255}, 0x001F},
      {TexturePixelFormat::RGB565, {0x87, 0x43, 0x0F, 255}, (0x10 << 11) | (0x10 << 5) | 0x01},
      {TexturePixelFormat::RGBA4444, {0x12, 0x34, 0x56, 0x78}, 0x1357},
      {TexturePixelFormat::RGBA4444, {255, 255, 255, 255}, 0xFFFF},
      {TexturePixelFormat::RGB5A1, {255, 0, 0, 128}, 0xF801},
      {TexturePixelFormat::RGB5A1, {0, 255, 0, 127}, 0x07C0},
      {TexturePixelFormat::RGB5A1, {0, 0, 255, 255}, 0x003F},
  };
  for (const Case& c : cases) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(c.texel[0]), static_cast<uint8_t>(c.texel[1]),
                              static_cast<uint8_t>(c.texel[2]), static_cast<uint8_t>(c.texel[3])};
    const std::vector<uint16_t> packed = packTexels16(bytes, 1, c.format);
    ASSERT_EQ(packed.size(), 1u);
    EXPECT_EQ(packed[0], c.packed) << static_cast<int>(c.format) << " " << std::hex << c.packed;
  }
}

TEST(TextureTexels, LaysThePictureAgainstTheTopLeftCornerOfAZeroedBuffer) {
  auto texels = texelsForImage(imageOf(3, 2, translucentPattern), 4096, TexturePixelFormat::RGBA8888);
  ASSERT_TRUE(texels);
  EXPECT_EQ(texels->width, 4u);
  EXPECT_EQ(texels->height, 2u);
  EXPECT_EQ(texels->contentSize, (gfx::Size{3, 2}));
  EXPECT_TRUE(texels->hasPremultipliedAlpha);
  // A 3 x 2 picture pads to 4 x 2 with four bytes per texel, 32 bytes, and texel (x, y) at byte (y
  // * 4 + x) * 4.
  ASSERT_EQ(texels->bytes.size(), 4u * 2 * 4);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const Rgba want = translucentPattern(x, y);
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(texels->bytes[(y * 4 + x) * 4 + c], want[c], 1) << x << "," << y;
    }
    for (int c = 0; c < 4; ++c) EXPECT_EQ(texels->bytes[(y * 4 + 3) * 4 + c], 0);  // padding column
  }
}

TEST(TextureTexels, OpaquePicturesCarryFullAlphaAndAreNotMarkedPremultiplied) {
  auto texels = texelsForImage(imageOf(2, 3, opaquePattern), 4096, TexturePixelFormat::RGBA8888);
  ASSERT_TRUE(texels);
  EXPECT_FALSE(texels->hasPremultipliedAlpha);
  EXPECT_EQ(texels->height, 4u);
  EXPECT_EQ(texels->bytes[3], 255);
  // The 2 x 3 picture pads to 2 x 4; padding row 3 starts at texel 3 * 2 = 6, and offset 3 is its
  // alpha byte.
  EXPECT_EQ(texels->bytes[(3 * 2) * 4 + 3], 0);  // the padding row stays clear
}

TEST(TextureTexels, AppliesTheOrientation) {
  // Stored 3 wide and 2 high, shown turned a quarter clockwise: 2 wide and 3 high.
  gfx::ImagePtr stored = imageOf(3, 2, opaquePattern);
  gfx::ImagePtr turned = gfx::Image::fromSurface(stored->surface(), 1, gfx::Orientation::Right);
  auto texels = texelsForImage(turned, 4096, TexturePixelFormat::RGBA8888);
  ASSERT_TRUE(texels);
  EXPECT_EQ(texels->contentSize, (gfx::Size{2, 3}));
  EXPECT_EQ(texels->width, 2u);
  // The turned picture is 2 x 3; its width is already a power of two, and its height pads to 4.
  EXPECT_EQ(texels->height, 4u);
  // The shown top-left pixel is the stored bottom-left one.
  const Rgba bottomLeft = opaquePattern(0, 1);
  // Only the colour channels are compared, at texel 0, the shown top-left.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(texels->bytes[c], bottomLeft[c]);
}

TEST(TextureTexels, RefusesWhatCannotBeMade) {
  // Refused: a null image, a maximum side of 0, and a format value outside the known ones.
  EXPECT_FALSE(texelsForImage(nullptr, 4096, TexturePixelFormat::RGBA8888));
  EXPECT_FALSE(texelsForImage(imageOf(2, 2, opaquePattern), 0, TexturePixelFormat::RGBA8888));
  EXPECT_FALSE(texelsForImage(imageOf(2, 2, opaquePattern), 4096, static_cast<TexturePixelFormat>(9)));
}

}  // namespace
}  // namespace quilt
