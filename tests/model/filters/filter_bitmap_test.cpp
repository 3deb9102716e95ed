/*
 * Tests the conversions between stored images and FilterBitmap that every cell effect passes
 * through. bitmapFromImage copies an image into an upright bitmap with opaque pixels, applying the
 * image's orientation and laying transparent pixels over black. imageFromBitmap consumes a bitmap
 * and gives an upright image at the bitmap's scale. filteredImage reads a photo directly in one
 * pass, and must give the same pixels as copying it to a bitmap, running the chain and converting
 * back. The test images give each stored pixel a distinct colour, so the checks can trace where
 * each pixel ends up.
 */
#include "model/filters/filter_bitmap.h"

#include <gtest/gtest.h>

#include <tuple>

#include "model/filters/effects.h"
#include "platform/graphics/pixel_formats.h"
#include "tests/model/filters/filter_test_images.h"

namespace quilt {
namespace {

using testing::makeImage;
using testing::Rgb;
using testing::rgbOf;

// Stored 3 x 2 pixels with distinct colours: stored pixel (x, y) has red 10 + x and green 20 + y.
gfx::ImagePtr storedThreeByTwo(gfx::Orientation orientation, double scale = 1) {
  // Rows are pushed with y outside and x inside, so the colours are in row-major order; the last
  // stored pixel, (2, 1), is red 12, green 21.
  std::vector<std::array<int, 4>> rgba;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) rgba.push_back({10 + x, 20 + y, 99, 255});
  }
  // Scale and orientation are passed in so the same stored pixels can be read under every
  // orientation and at more than one scale.
  return makeImage(3, 2, rgba, scale, orientation);
}

TEST(BitmapFromImage, OpaqueUpImageKeepsItsPixels) {
  // Scale 2 must come through unchanged while width and height stay in pixels; 4 bytes per pixel
  // gives 3 * 4 = 12 bytes per row and 12 * 2 = 24 bytes in all.
  const auto bitmap = bitmapFromImage(storedThreeByTwo(gfx::Orientation::Up, 2));
  ASSERT_TRUE(bitmap.has_value()) << bitmap.error();
  EXPECT_EQ(bitmap->width, 3);
  EXPECT_EQ(bitmap->height, 2);
  EXPECT_EQ(bitmap->bytesPerRow, 12);
  EXPECT_EQ(bitmap->scale, 2);
  EXPECT_EQ(bitmap->pixels.size(), 24u);
  EXPECT_EQ(rgbOf(bitmap->pixel(2, 1)), (Rgb{12, 21, 99}));
  // Index 3 is the fourth byte of the first pixel, the unused byte, which the copy sets to 255.
  EXPECT_EQ(bitmap->pixels[3], 255);
}

// Where stored pixel (sx, sy) of a 3 x 2 picture shows when the orientation is applied.
struct OrientationCase {
  gfx::Orientation orientation;
  int width, height;
  // Upright position of stored pixels (0, 0) and (2, 1).
  int topLeftX, topLeftY, lastX, lastY;
};

TEST(BitmapFromImage, AppliesEveryOrientation) {
  using O = gfx::Orientation;
  // The mirrored and plain Left and Right orientations swap the sides to 2 x 3. For Right, stored
  // (0, 0) lands at (1, 0) and stored (2, 1) at (0, 2).
  const OrientationCase cases[] = {
      {O::Up, 3, 2, 0, 0, 2, 1},
      {O::UpMirrored, 3, 2, 2, 0, 0, 1},
      {O::Down, 3, 2, 2, 1, 0, 0},
      {O::DownMirrored, 3, 2, 0, 1, 2, 0},
      {O::LeftMirrored, 2, 3, 0, 0, 1, 2},
      {O::Right, 2, 3, 1, 0, 0, 2},
      {O::RightMirrored, 2, 3, 1, 2, 0, 0},
      {O::Left, 2, 3, 0, 2, 1, 0},
  };
  for (const OrientationCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    const auto bitmap = bitmapFromImage(storedThreeByTwo(c.orientation));
    ASSERT_TRUE(bitmap.has_value());
    ASSERT_EQ(bitmap->width, c.width);
    ASSERT_EQ(bitmap->height, c.height);
    EXPECT_EQ(rgbOf(bitmap->pixel(c.topLeftX, c.topLeftY)), (Rgb{10, 20, 99}));
    EXPECT_EQ(rgbOf(bitmap->pixel(c.lastX, c.lastY)), (Rgb{12, 21, 99}));
  }
}

TEST(BitmapFromImage, TransparencyLiesOverBlack) {
  // The colours are the same in all three pixels; only alpha differs, so the result shows how
  // coverage alone scales the colour.
  const auto bitmap =
      bitmapFromImage(makeImage(3, 1, {{200, 100, 50, 0}, {200, 100, 50, 128}, {255, 255, 255, 255}}));
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_EQ(rgbOf(bitmap->pixel(0, 0)), (Rgb{0, 0, 0}));
  // Alpha 128 of 255 keeps about half of each channel: 200 gives 100, 100 gives 50 and 50 gives
  // 25.
  EXPECT_EQ(rgbOf(bitmap->pixel(1, 0)), (Rgb{100, 50, 25}));  // half covered: half the colour
  EXPECT_EQ(rgbOf(bitmap->pixel(2, 0)), (Rgb{255, 255, 255}));
  // Steps of 4 from index 3 visit the fourth byte of every pixel.
  for (size_t i = 3; i < bitmap->pixels.size(); i += 4) EXPECT_EQ(bitmap->pixels[i], 255);
}

TEST(BitmapFromImage, MissingOrEmptyImagesAreErrors) {
  EXPECT_FALSE(bitmapFromImage(nullptr).has_value());
  // A zero-width surface still wraps into an image, which is asserted below, so the failure must
  // come from the conversion finding no pixels and not from a missing image.
  cairo_surface_t* empty = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 5);
  const gfx::ImagePtr image = gfx::Image::fromSurface(empty);
  cairo_surface_destroy(empty);
  ASSERT_TRUE(image);
  const auto bitmap = bitmapFromImage(image);
  ASSERT_FALSE(bitmap.has_value());
  EXPECT_FALSE(bitmap.error().empty());
}

TEST(ImageFromBitmap, OpaqueUprightAtTheBitmapScale) {
  FilterBitmap b = testing::rowBitmap({{1, 2, 3}, {250, 128, 0}});
  b.pixels[3] = 7;  // an unused byte that was never set still gives an opaque pixel
  b.scale = 2;
  const auto image = imageFromBitmap(std::move(b));
  ASSERT_TRUE(image.has_value()) << image.error();
  EXPECT_TRUE(b.pixels.empty());  // consumed
  EXPECT_EQ((*image)->scale(), 2);
  EXPECT_EQ((*image)->orientation(), gfx::Orientation::Up);
  // Size is in points, the pixel size divided by the scale: 2 x 1 pixels at scale 2 give 1 x 0.5.
  EXPECT_EQ((*image)->size(), (gfx::Size{1, 0.5}));
  // Reading back as premultiplied RGBA shows alpha 255 on both pixels, so the colours come back
  // unchanged.
  const gfx::PixelBuffer back = gfx::readPixels(**image, gfx::PixelFormat::PremultipliedRGBA);
  ASSERT_TRUE(back.isValid());
  EXPECT_EQ(back.bytes, (std::vector<uint8_t>{1, 2, 3, 255, 250, 128, 0, 255}));
}

TEST(ImageFromBitmap, EmptyBitmapIsAnError) {
  EXPECT_FALSE(imageFromBitmap(FilterBitmap{}).has_value());
  // A 4 x 4 bitmap needs 4 * 4 * 4 = 64 bytes; cutting the buffer to 10 makes it disagree with its
  // dimensions, which must give an error rather than a read past the end.
  FilterBitmap torn = FilterBitmap::make(4, 4);
  torn.pixels.resize(10);
  EXPECT_FALSE(imageFromBitmap(std::move(torn)).has_value());
}

// The whole road of a cell's effect image: photo, bitmap, chain, image.
TEST(FilterRoundTrip, NoEffectGivesAnUprightCopyWithTheSamePixels) {
  for (double scale : {1.0, 2.0}) {
    // Orientation Right makes the bitmap step turn the pixels; the result must be Up and have the
    // same point size and RGBX bytes as the photo.
    const gfx::ImagePtr photo = storedThreeByTwo(gfx::Orientation::Right, scale);
    auto bitmap = bitmapFromImage(photo);
    ASSERT_TRUE(bitmap.has_value());
    applyEffectChain(*bitmap, PhotoEffect::None, 0, EnhanceLevel::None);
    const auto result = imageFromBitmap(std::move(*bitmap));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ((*result)->orientation(), gfx::Orientation::Up);
    EXPECT_EQ((*result)->scale(), scale);
    EXPECT_EQ((*result)->size(), photo->size());
    EXPECT_EQ(gfx::readPixels(**result, gfx::PixelFormat::RGBX).bytes,
              gfx::readPixels(*photo, gfx::PixelFormat::RGBX).bytes);
  }
}

TEST(FilterRoundTrip, OnePixelPhotoThroughEveryEffect) {
  // Every effect, including the ones that compute levels from the picture, must cope with a single
  // pixel and still give a 1-pixel image.
  const gfx::ImagePtr photo = makeImage(1, 1, {{180, 40, 220, 255}});
  for (PhotoEffect effect : allEnumValues<PhotoEffect>()) {
    auto bitmap = bitmapFromImage(photo);
    ASSERT_TRUE(bitmap.has_value());
    applyEffectChain(*bitmap, effect, 0, EnhanceLevel::Bright1);
    const auto result = imageFromBitmap(std::move(*bitmap));
    ASSERT_TRUE(result.has_value()) << enumIndex(effect);
    EXPECT_EQ((*result)->pixelWidth(), 1);
  }
}

// A photo read straight by the pass gives what copying it into a bitmap first gives, for every chain,
// whether stored in the bitmap layout (with transparency, or without alpha) or turned.
TEST(FilteredImage, ReadingThePhotoInPlaceOfACopyGivesTheSamePixels) {
  std::vector<std::array<int, 4>> rgba;
  // Sixty pixels with spread-out colours; every fifth pixel is half transparent, so the direct
  // path's handling of coverage is compared too.
  for (int i = 0; i < 20 * 3; ++i)
    rgba.push_back({(i * 37) % 256, (i * 11) % 256, (i * 91) % 256, i % 5 == 0 ? 128 : 255});
  const gfx::ImagePtr withAlpha = makeImage(20, 3, rgba, 2);
  const gfx::ImagePtr turned = makeImage(20, 3, rgba, 1, gfx::Orientation::Left);
  FilterBitmap opaque = testing::colourfulBitmap();
  const auto withoutAlpha = imageFromBitmap(std::move(opaque));  // stored without alpha
  ASSERT_TRUE(withoutAlpha.has_value());
  // Three kinds of photo: one with alpha at scale 2, one turned Left, and one made from a bitmap
  // and stored without alpha.
  for (const gfx::ImagePtr& photo : {withAlpha, turned, *withoutAlpha}) {
    using E = PhotoEffect;
    using L = EnhanceLevel;
    // The chains cover each enhance level, the sub effects that select rows, auto levels,
    // posterizing and the unknown effect 31.
    for (const auto& [effect, sub, enhance] : {std::tuple{E::None, 0, L::None},
                                               {E::None, 0, L::Bright2},
                                               {E::BW2, 0, L::Bright1},
                                               {E::CrossProcess, 0, L::None},
                                               {E::Poster, 2, L::None},
                                               {E::Antique, 0, L::Contrast1},
                                               {E::Autocolor, 0, L::Bright1},
                                               {E::BW, 1, L::None},
                                               {E::Sepia, 1, L::None},
                                               {E::Tint, 1, L::None},
                                               {E::Segmentation, 5, L::Bright2},
                                               {static_cast<E>(31), 0, L::None}}) {
      SCOPED_TRACE(::testing::Message() << enumIndex(effect) << "/" << sub << "/" << enumIndex(enhance));
      auto copied = bitmapFromImage(photo);
      ASSERT_TRUE(copied.has_value());
      applyEffectChain(*copied, effect, sub, enhance);
      const auto expected = imageFromBitmap(std::move(*copied));
      const auto direct = filteredImage(photo, effect, sub, enhance);
      ASSERT_TRUE(expected.has_value() && direct.has_value());
      EXPECT_EQ((*direct)->size(), photo->size());
      EXPECT_EQ((*direct)->scale(), photo->scale());
      EXPECT_EQ((*direct)->orientation(), gfx::Orientation::Up);
      // Both sides are read in the same premultiplied format, so a difference in coverage or
      // colour shows up byte for byte.
      EXPECT_EQ(gfx::readPixels(**direct, gfx::PixelFormat::PremultipliedRGBA).bytes,
                gfx::readPixels(**expected, gfx::PixelFormat::PremultipliedRGBA).bytes);
    }
  }
  // A null photo must give an error, not an image.
  EXPECT_FALSE(filteredImage(nullptr, PhotoEffect::BW2, 0, EnhanceLevel::None).has_value());
}

}  // namespace
}  // namespace quilt
