/*
 * Tests for the image operations: turning oriented images upright, scaling with averaging, fitting
 * and filling a box, cropping in upright coordinates, rotating by quarter turns or any angle,
 * converting pixel buffers between layouts and row orders, creating cleared surfaces, and
 * nine-slice drawing with cap insets. Most sources come from makeImage, which takes a function of
 * the stored pixel position, so the colour expected at any upright position can be worked out by
 * hand. Pixels are compared as 32-bit ARGB words, exactly where pixels are copied and within a
 * pixelDistance bound where filtering blends them. The numbered images encode their stored
 * coordinates in red and green, which lets the orientation tests follow single pixels.
 */
#include "platform/graphics/image_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "platform/graphics/pixel_formats.h"
#include "tests/graphics/codec_test_support.h"

namespace {

using codec_test::makeImage;
using codec_test::pixelAt;
using codec_test::pixelDistance;
using gfx::Orientation;

// Every stored pixel distinct: red = x, green = y.
gfx::ImagePtr numbered(int width, int height, Orientation orientation = Orientation::Up, double scale = 1) {
  // Red holds x and green holds y, shifted into the ARGB bytes; alpha is always 0xFF.
  return makeImage(
      width, height, [](int x, int y) { return 0xFF000000u | (x << 16) | (y << 8); }, orientation, scale);
}
// The value numbered stores at (x, y), used to find where a given stored pixel ended up.
uint32_t storedPixel(int x, int y) {
  return 0xFF000000u | (x << 16) | (y << 8);
}

// The eight orientations in EXIF order; the first test treats values 5 and above as the ones that
// exchange width and height.
const Orientation kAllOrientations[] = {
    Orientation::Up,           Orientation::UpMirrored, Orientation::Down,          Orientation::DownMirrored,
    Orientation::LeftMirrored, Orientation::Right,      Orientation::RightMirrored, Orientation::Left};

// Where the stored pixels (0, 0) and (1, 0) must appear in the upright picture (W x H) for each
// orientation, as the EXIF orientation values define them.
struct Placement {
  Orientation orientation;
  int x0, y0, x1, y1;  // functions of W and H below
};

TEST(UprightImage, PlacesStoredPixelsAsEachOrientationDefines) {
  const int w = 5, h = 3;  // stored size
  for (Orientation o : kAllOrientations) {
    SCOPED_TRACE(static_cast<int>(o));
    const gfx::ImagePtr upright = gfx::uprightImage(numbered(w, h, o));
    ASSERT_TRUE(upright);
    // Orientations 5 to 8 include a quarter turn, so the stored 5 x 3 becomes 3 x 5 upright.
    const bool swaps = static_cast<int>(o) >= 5;
    const int W = swaps ? h : w, H = swaps ? w : h;
    ASSERT_EQ(upright->pixelWidth(), W);
    ASSERT_EQ(upright->pixelHeight(), H);
    EXPECT_EQ(upright->orientation(), Orientation::Up);
    struct {
      int x0, y0, x1, y1;
    } where{};
    // Each case says where stored (0, 0) and its right neighbour (1, 0) land; the step from one to
    // the other shows the turn and any mirroring.
    switch (o) {
      case Orientation::Up:
        where = {0, 0, 1, 0};
        break;
      case Orientation::UpMirrored:
        where = {W - 1, 0, W - 2, 0};
        break;
      case Orientation::Down:
        where = {W - 1, H - 1, W - 2, H - 1};
        break;
      case Orientation::DownMirrored:
        where = {0, H - 1, 1, H - 1};
        break;
      // A transpose: stored row 0 becomes column 0 read downwards.
      case Orientation::LeftMirrored:
        where = {0, 0, 0, 1};
        break;
      // Stored row 0 becomes the rightmost column read downwards, so (1, 0) lands just below (0,
      // 0).
      case Orientation::Right:
        where = {W - 1, 0, W - 1, 1};
        break;
      case Orientation::RightMirrored:
        where = {W - 1, H - 1, W - 1, H - 2};
        break;
      // Stored row 0 becomes the left column read upwards, starting at the bottom.
      case Orientation::Left:
        where = {0, H - 1, 0, H - 2};
        break;
    }
    EXPECT_EQ(pixelAt(*upright, where.x0, where.y0), storedPixel(0, 0));
    EXPECT_EQ(pixelAt(*upright, where.x1, where.y1), storedPixel(1, 0));
  }
}

TEST(UprightImage, RedrawingAndDrawingAgreeWithThePixelCopy) {
  for (Orientation o : kAllOrientations) {
    SCOPED_TRACE(static_cast<int>(o));
    // Scale 2 makes the point size half the pixel size, so both the redraw and the canvas must
    // take the scale into account to match pixel for pixel.
    const gfx::ImagePtr source = numbered(6, 4, o, 2);
    const gfx::ImagePtr upright = gfx::uprightImage(source);
    // Same size redraw: exact pixels.
    const gfx::ImagePtr redrawn = gfx::scaledImage(*source, upright->pixelWidth(), upright->pixelHeight(), 2);
    // The drawing context shows images upright too.
    gfx::ImageContext canvas(source->size(), 2);
    // Without interpolation the drawn pixels are plain copies, so exact equality with the upright
    // copy can be required.
    canvas.context().setInterpolationQuality(gfx::InterpolationQuality::None);
    canvas.context().drawImage(source, gfx::Rect({0, 0}, source->size()));
    const gfx::ImagePtr drawn = canvas.makeImage();
    ASSERT_TRUE(redrawn && drawn);
    EXPECT_EQ(redrawn->size(), upright->size());
    ASSERT_EQ(drawn->pixelWidth(), upright->pixelWidth());
    for (int y = 0; y < upright->pixelHeight(); ++y)
      for (int x = 0; x < upright->pixelWidth(); ++x) {
        EXPECT_EQ(pixelAt(*redrawn, x, y), pixelAt(*upright, x, y)) << x << "," << y;
        EXPECT_EQ(pixelAt(*drawn, x, y), pixelAt(*upright, x, y)) << x << "," << y;
      }
  }
  // A null image gives null.
  EXPECT_EQ(gfx::uprightImage(nullptr), nullptr);
  const gfx::ImagePtr up = numbered(2, 2);
  // The comparison is of pointers: an Up image comes back as the very same object.
  EXPECT_EQ(gfx::uprightImage(up), up);  // nothing to do: the same image
}

TEST(ScaledImage, LargeReductionsAverageInsteadOfAliasing) {
  // One-pixel black and white checks: sampling would give black or white, averaging gives grey.
  const gfx::ImagePtr checks =
      makeImage(512, 384, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
  // 17 x 13 does not divide 512 x 384 evenly, so the averaging blocks have fractional edges.
  for (const auto& [w, h] : {std::pair{64, 48}, std::pair{100, 75}, std::pair{17, 13}}) {
    SCOPED_TRACE(w);
    // Every output pixel covers many alternating checks and should come out mid grey, 0x80 per
    // channel, within distance 24.
    const gfx::ImagePtr small = gfx::scaledImage(*checks, w, h);
    ASSERT_TRUE(small);
    ASSERT_EQ(small->pixelWidth(), w);
    ASSERT_EQ(small->pixelHeight(), h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_LE(pixelDistance(pixelAt(*small, x, y), 0xFF808080u), 24) << x << "," << y;
  }
}

TEST(ScaledImage, EdgesStayOpaque) {
  const gfx::ImagePtr red = makeImage(40, 30, [](int, int) { return 0xFFFF0000u; });
  for (const auto& [w, h] : {std::pair{7, 5}, std::pair{90, 61}}) {
    // At scale 2 the point size is half the pixel size: 7 x 5 pixels make a 3.5 x 2.5 point image.
    const gfx::ImagePtr scaled = gfx::scaledImage(*red, w, h, 2);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->scale(), 2);
    EXPECT_EQ(scaled->size(), (gfx::Size{w / 2.0, h / 2.0}));
    // The four corners are the pixels with the fewest source neighbours; each must stay exactly
    // opaque red.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
      EXPECT_EQ(pixelAt(*scaled, x, y), 0xFFFF0000u);
  }
  // A zero width gives null instead of an empty image.
  EXPECT_EQ(gfx::scaledImage(*red, 0, 10), nullptr);
}

TEST(AspectFitImage, KeepsTheRatioInsideTheBox) {
  struct Case {
    int w, h;
    Orientation o;
    int boxW, boxH, wantW, wantH;
  } const cases[] = {
      {400, 200, Orientation::Up, 100, 100, 100, 50},    {200, 400, Orientation::Up, 100, 100, 50, 100},
      {400, 200, Orientation::Right, 100, 100, 50, 100}, {300, 300, Orientation::Up, 120, 80, 80, 80},
      {1000, 3, Orientation::Up, 10, 10, 10, 1},         {50, 20, Orientation::Up, 500, 500, 500, 200},
  };
  // 400 x 200 into 100 x 100 is limited by the width: 100 x 50. With Right the upright picture is
  // 200 x 400, so 50 x 100. 1000 x 3 into 10 x 10 would be 10 x 0.03 and keeps one row. 50 x 20
  // into 500 x 500 grows to 500 x 200, so fitting also enlarges.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " into " << c.boxW << "x" << c.boxH);
    const gfx::ImagePtr fitted = gfx::aspectFitImage(*numbered(c.w, c.h, c.o), c.boxW, c.boxH);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->pixelWidth(), c.wantW);
    EXPECT_EQ(fitted->pixelHeight(), c.wantH);
  }
  // An empty box gives null.
  EXPECT_EQ(gfx::aspectFitImage(*numbered(4, 4), 0, 10), nullptr);
}

TEST(AspectFillImage, CoversTheBoxAndCutsTheOverflowEvenly) {
  // Three bands across: the outer quarters red and blue, the middle green.
  const gfx::ImagePtr bands = makeImage(400, 200, [](int x, int) {
    return x < 100 ? 0xFFFF0000u : x >= 300 ? 0xFF0000FFu : 0xFF00FF00u;
  });
  // 400 x 200 scaled to cover 100 x 100 is 200 x 100; cutting 50 from each side keeps the scaled
  // columns 50 to 149, which are source columns 100 to 299, exactly the green band, corners
  // included.
  const gfx::ImagePtr filled = gfx::aspectFillImage(*bands, 100, 100);
  ASSERT_TRUE(filled);
  ASSERT_EQ(filled->pixelWidth(), 100);
  ASSERT_EQ(filled->pixelHeight(), 100);
  for (auto [x, y] :
       {std::pair{0, 0}, std::pair{99, 0}, std::pair{50, 50}, std::pair{0, 99}, std::pair{99, 99}})
    EXPECT_LE(pixelDistance(pixelAt(*filled, x, y), 0xFF00FF00u), 4) << x << "," << y;
}

TEST(CroppedImage, UsesUprightCoordinatesRoundsOutwardsAndClips) {
  const gfx::ImagePtr turned = numbered(8, 6, Orientation::Right, 2);  // upright 6 x 8
  struct Case {
    gfx::Rect rect;
    int w, h;
    int firstX, firstY;  // upright position of the crop's top-left pixel
  } const cases[] = {
      {{1, 2, 3, 4}, 3, 4, 1, 2},
      {{1.5, 2.2, 2, 2}, 3, 3, 1, 2},  // rounded outwards
      {{4, 6, 10, 10}, 2, 2, 4, 6},    // clipped to the picture
      {{5, 8, -2, -3}, 2, 3, 3, 5},    // negative sizes are standardised
  };
  // The crop rects are in upright pixels, not points: {1, 2, 3, 4} gives 3 x 4 pixels even at
  // scale 2. Outward rounding turns x 1.5..3.5 into 1..4 and y 2.2..4.2 into 2..5; clipping to 6 x
  // 8 leaves 2 x 2 of {4, 6, 10, 10}; {5, 8, -2, -3} standardises to x 3..5, y 5..8.
  const gfx::ImagePtr upright = gfx::uprightImage(turned);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.origin.x << "," << c.rect.origin.y);
    const gfx::ImagePtr crop = gfx::croppedImage(*turned, c.rect);
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->pixelWidth(), c.w);
    EXPECT_EQ(crop->pixelHeight(), c.h);
    EXPECT_EQ(crop->scale(), 2);
    // Checking the first and last pixels of the crop pins both its offset and its extent in the
    // upright picture.
    EXPECT_EQ(pixelAt(*crop, 0, 0), pixelAt(*upright, c.firstX, c.firstY));
    EXPECT_EQ(pixelAt(*crop, c.w - 1, c.h - 1), pixelAt(*upright, c.firstX + c.w - 1, c.firstY + c.h - 1));
  }
  // A rect wholly outside the picture, a zero width and a null rect each give null.
  EXPECT_EQ(gfx::croppedImage(*turned, gfx::Rect(10, 10, 5, 5)), nullptr);
  EXPECT_EQ(gfx::croppedImage(*turned, gfx::Rect(1, 1, 0, 3)), nullptr);
  EXPECT_EQ(gfx::croppedImage(*turned, gfx::Rect::null()), nullptr);
}

TEST(RotatedImage, QuarterTurnsMovePixelsExactly) {
  const gfx::ImagePtr source = numbered(3, 2);
  struct Case {
    int turns, w, h;
    int x, y;  // where stored (0, 0) goes
  } const cases[] = {{0, 3, 2, 0, 0}, {1, 2, 3, 1, 0},  {2, 3, 2, 2, 1},
                     {3, 2, 3, 0, 2}, {-1, 2, 3, 0, 2}, {5, 2, 3, 1, 0}};
  // Turns count clockwise and wrap modulo 4: -1 acts as 3, and 5 as 1. One turn of 3 x 2 gives 2 x
  // 3 with stored (0, 0) at the top right, (1, 0).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turns);
    const gfx::ImagePtr turned = gfx::rotatedImageByQuarterTurns(*source, c.turns);
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->pixelWidth(), c.w);
    ASSERT_EQ(turned->pixelHeight(), c.h);
    EXPECT_EQ(pixelAt(*turned, c.x, c.y), storedPixel(0, 0));
  }
  // A clockwise quarter turn is what the orientation Right shows.
  const gfx::ImagePtr viaOrientation = gfx::uprightImage(numbered(3, 2, Orientation::Right));
  const gfx::ImagePtr viaTurn = gfx::rotatedImageByQuarterTurns(*source, 1);
  // Every pixel of the 2 x 3 result is compared.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(pixelAt(*viaTurn, x, y), pixelAt(*viaOrientation, x, y));
}

TEST(RotatedImage, AnyAngleGrowsTheCanvasWithTransparentCorners) {
  const gfx::ImagePtr white = makeImage(100, 50, [](int, int) { return 0xFFFFFFFFu; });
  // A quarter turn exchanges the sides exactly, with no growth from rounding.
  const gfx::ImagePtr quarter = gfx::rotatedImage(*white, std::numbers::pi / 2);
  ASSERT_TRUE(quarter);
  EXPECT_EQ(quarter->pixelWidth(), 50);
  EXPECT_EQ(quarter->pixelHeight(), 100);
  const gfx::ImagePtr eighth = gfx::rotatedImage(*white, std::numbers::pi / 4);
  ASSERT_TRUE(eighth);
  EXPECT_EQ(eighth->pixelWidth(), 107);  // ceil(150 / sqrt 2)
  EXPECT_EQ(eighth->pixelHeight(), 107);
  // The corners of the grown canvas lie outside the turned rectangle and stay fully transparent,
  // while the centre is covered.
  EXPECT_EQ(pixelAt(*eighth, 0, 0), 0u);
  EXPECT_EQ(pixelAt(*eighth, 106, 106), 0u);
  EXPECT_EQ(pixelAt(*eighth, 53, 53), 0xFFFFFFFFu);
  // A NaN angle gives null.
  EXPECT_EQ(gfx::rotatedImage(*white, NAN), nullptr);
}

TEST(PixelBuffers, ConvertBetweenLayouts) {
  // Half-transparent red, opaque blue, transparent.
  const gfx::ImagePtr image = makeImage(3, 1, [](int x, int) {
    // Stored pixels are premultiplied ARGB: alpha 0x80 with red 0x80 is red at half opacity.
    return x == 0 ? 0x80800000u : x == 1 ? 0xFF0000FFu : 0u;
  });
  const gfx::PixelBuffer rgbx = gfx::readPixels(*image, gfx::PixelFormat::RGBX);
  // RGBX keeps the premultiplied colour and writes 255 in the fourth byte, so half-transparent red
  // reads 128 red, as if laid over black, and the transparent pixel reads opaque black.
  EXPECT_EQ(rgbx.bytes, (std::vector<uint8_t>{128, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255}));
  const gfx::PixelBuffer rgba = gfx::readPixels(*image, gfx::PixelFormat::PremultipliedRGBA);
  // Only the byte order changes: the ARGB words become R, G, B, A bytes.
  EXPECT_EQ(rgba.bytes, (std::vector<uint8_t>{128, 0, 0, 128, 0, 0, 255, 255, 0, 0, 0, 0}));
  const gfx::PixelBuffer alpha = gfx::readPixels(*image, gfx::PixelFormat::Alpha8);
  EXPECT_EQ(alpha.bytes, (std::vector<uint8_t>{128, 255, 0}));

  const gfx::ImagePtr fromRGBA = gfx::imageFromPixels(rgba, 2);
  ASSERT_TRUE(fromRGBA);
  EXPECT_EQ(fromRGBA->scale(), 2);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelAt(*fromRGBA, x, 0), pixelAt(*image, x, 0));
  const gfx::ImagePtr fromRGBX = gfx::imageFromPixels(rgbx);
  // RGBX is taken as opaque, so 128 red becomes alpha 0xFF with red 0x80.
  EXPECT_EQ(pixelAt(*fromRGBX, 0, 0), 0xFF800000u);
  const gfx::ImagePtr mask = gfx::imageFromPixels(alpha);
  ASSERT_TRUE(mask);
  // An Alpha8 buffer makes an A8 surface, and reading it back gives the same bytes.
  EXPECT_EQ(cairo_image_surface_get_format(mask->surface()), CAIRO_FORMAT_A8);
  EXPECT_EQ(gfx::readPixels(*mask, gfx::PixelFormat::Alpha8).bytes, alpha.bytes);

  // Colour above its alpha cannot be premultiplied; it is brought down to the alpha.
  gfx::PixelBuffer overfull{gfx::PixelFormat::PremultipliedRGBA, 1, 1, {200, 10, 0, 100}};
  // Red 200 exceeds alpha 100 and is lowered to 100 (0x64); green 10 (0x0A) and blue 0 stay,
  // giving ARGB 0x64 0x64 0x0A 0x00.
  EXPECT_EQ(pixelAt(*gfx::imageFromPixels(overfull), 0, 0), 0x64640A00u);
  // Buffers whose size does not match their dimensions are refused.
  EXPECT_EQ(gfx::imageFromPixels({gfx::PixelFormat::RGBX, 2, 2, std::vector<uint8_t>(15)}), nullptr);
  // 15 bytes cannot hold 2 x 2 RGBX, which needs 16; a 0 x 0 buffer is refused as well.
  EXPECT_EQ(gfx::imageFromPixels({gfx::PixelFormat::Alpha8, 0, 0, {}}), nullptr);

  // Rows given bottom first (as a framebuffer is read back) make the same upright picture (each row of the
  // numbered picture differs in green).
  for (const gfx::PixelFormat format : {gfx::PixelFormat::RGBX, gfx::PixelFormat::PremultipliedRGBA}) {
    const gfx::PixelBuffer topDown = gfx::readPixels(*numbered(3, 4, Orientation::Up), format);
    gfx::PixelBuffer bottomUp = topDown;
    const size_t row = topDown.rowBytes();
    // Row y of the copy is row height - 1 - y of the original, as a framebuffer read-back delivers
    // it.
    for (int y = 0; y < topDown.height; ++y)
      std::copy_n(topDown.bytes.begin() + static_cast<ptrdiff_t>(row * (topDown.height - 1 - y)), row,
                  bottomUp.bytes.begin() + static_cast<ptrdiff_t>(row * y));
    // BottomUp reverses the rows again, so the bytes read back match the top-down original.
    const gfx::ImagePtr upright = gfx::imageFromPixels(bottomUp, 1, gfx::RowOrder::BottomUp);
    ASSERT_TRUE(upright);
    EXPECT_EQ(gfx::readPixels(*upright, format).bytes, topDown.bytes) << static_cast<int>(format);
  }
}

TEST(PixelConversions, ReadBackRowsTurnedUprightInPlaceAreTheImageMadeFromThem) {
  // Odd and even heights (the middle row of an odd one stays where it is); colour above alpha in one pixel.
  for (const int height : {1, 3, 4}) {
    SCOPED_TRACE(height);
    gfx::PixelBuffer readBack =
        gfx::readPixels(*numbered(3, height, Orientation::Up), gfx::PixelFormat::PremultipliedRGBA);
    // Bytes 4 and 7 are the red and alpha of the second pixel, giving red 255 over alpha 100,
    // which must be brought down exactly as imageFromPixels does.
    readBack.bytes[4] = 255;
    readBack.bytes[7] = 100;
    const gfx::ImagePtr expected = gfx::imageFromPixels(readBack, 1, gfx::RowOrder::BottomUp);
    ASSERT_TRUE(expected);
    std::vector<uint8_t> inPlace = readBack.bytes;
    // 12 is the row length in bytes, 3 pixels of 4. The result is compared word by word with
    // cairo's ARGB32 pixels, so besides reversing the rows the call must also rewrite the RGBA
    // bytes into that layout.
    gfx::uprightReadBackPixels(inPlace.data(), 3, height, 12);
    const auto* pixels = reinterpret_cast<const uint32_t*>(inPlace.data());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(pixels[y * 3 + x], pixelAt(*expected, x, y)) << x << "," << y;
  }
}

TEST(ClearedSurfaces, AreClearedWritableAndAnImageOfTheirOwnAtEverySize) {
  struct Case {
    cairo_format_t format;
    int width, height;
  } cases[] = {
      {CAIRO_FORMAT_ARGB32, 3, 2},
      {CAIRO_FORMAT_A8, 5, 3},           // rows padded to whole words
      {CAIRO_FORMAT_ARGB32, 1024, 600},  // megabytes: pixels in a block of their own
      {CAIRO_FORMAT_A8, 2049, 1100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    gfx::SurfacePtr surface = gfx::createClearedSurface(c.format, c.width, c.height);
    ASSERT_TRUE(surface);
    ASSERT_EQ(cairo_image_surface_get_width(surface.get()), c.width);
    ASSERT_EQ(cairo_image_surface_get_height(surface.get()), c.height);
    const int stride = cairo_image_surface_get_stride(surface.get());
    // The stride matches cairo's for the width: for A8 at width 5 that is 8 bytes, not 5.
    EXPECT_EQ(stride, cairo_format_stride_for_width(c.format, c.width));
    uint8_t* data = cairo_image_surface_get_data(surface.get());
    const size_t bytes = static_cast<size_t>(stride) * c.height;
    // Every byte is zero, the row padding included.
    EXPECT_TRUE(std::all_of(data, data + bytes, [](uint8_t b) { return b == 0; }));
    std::memset(data, 0xFF, bytes);
    // The pixels were written directly, so cairo is told they changed before an image is made from
    // them.
    cairo_surface_mark_dirty(surface.get());
    // The image keeps the pixels after the surface pointer goes.
    gfx::ImagePtr image = gfx::Image::fromSurface(surface.get());
    surface.reset();
    ASSERT_TRUE(image);
    // The last byte, padding included, still reads 0xFF after the surface pointer has been
    // released.
    EXPECT_EQ(cairo_image_surface_get_data(image->surface())[bytes - 1], 0xFF);
  }
  // A negative width gives an empty pointer.
  EXPECT_FALSE(gfx::createClearedSurface(CAIRO_FORMAT_ARGB32, -1, 4));
}

TEST(PixelBuffers, ReadTheUprightPicture) {
  // Stored 3 x 2 with orientation Left is upright 2 x 3.
  const gfx::PixelBuffer rgbx = gfx::readPixels(*numbered(3, 2, Orientation::Left), gfx::PixelFormat::RGBX);
  ASSERT_EQ(rgbx.width, 2);
  ASSERT_EQ(rgbx.height, 3);
  // Orientation Left: stored (0, 0) shows at the bottom left.
  const size_t bottomLeft = rgbx.rowBytes() * 2;
  EXPECT_EQ(rgbx.bytes[bottomLeft + 0], 0);  // red = stored x
  EXPECT_EQ(rgbx.bytes[bottomLeft + 1], 0);  // green = stored y
  const size_t topLeft = 0;
  // Stored row 0 runs up the left column, so the top left shows stored (2, 0), red 2.
  EXPECT_EQ(rgbx.bytes[topLeft + 0], 2);
}

TEST(StretchableCaps, LeftAndTopCapsLeaveOnePointToStretch) {
  // Insets are top, left, bottom, right. The bottom and right caps fill what the top and left
  // leave beyond one point: 40 - 15 - 1 = 24 and 30 - 10 - 1 = 19.
  EXPECT_EQ(gfx::stretchableCapInsets({30, 40}, 10, 15), (gfx::EdgeInsets{15, 10, 24, 19}));
  EXPECT_EQ(gfx::stretchableCapInsets({30, 40}, 0, 15), (gfx::EdgeInsets{15, 0, 24, 0}));
  EXPECT_EQ(gfx::stretchableCapInsets({30, 40}, 0, 0), (gfx::EdgeInsets{}));
  // A left cap wider than the image leaves a right cap of 0, not a negative one.
  EXPECT_EQ(gfx::stretchableCapInsets({30, 40}, 50, 0), (gfx::EdgeInsets{0, 50, 0, 0}));
}

// A 30 x 30 point image at scale 2: 10-point corners red, edges green, centre blue.
gfx::ImagePtr nineSliceSource() {
  return makeImage(
      60, 60,
      [](int x, int y) {
        // At scale 2, 20 pixels are the 10-point caps.
        const bool edgeX = x < 20 || x >= 40, edgeY = y < 20 || y >= 40;
        return edgeX && edgeY ? 0xFFFF0000u : edgeX || edgeY ? 0xFF00FF00u : 0xFF0000FFu;
      },
      Orientation::Up, 2);
}

uint32_t colourAtPoint(const gfx::ImagePtr& image, double x, double y) {
  // Points become pixels by multiplying by the scale and truncating.
  return pixelAt(*image, static_cast<int>(x * image->scale()), static_cast<int>(y * image->scale()));
}

TEST(StretchableDrawing, CornersKeepTheirSizeEdgesAndCentreStretch) {
  gfx::ImageContext canvas({120, 80}, 1);
  // The target runs from 10 to 110 across and from 10 to 70 down. Its 10-point corners stay red,
  // the edges stretch green and the centre stretches blue; outside the target nothing is drawn.
  gfx::drawImageWithCapInsets(canvas.context(), nineSliceSource(), gfx::Rect(10, 10, 100, 60),
                              {10, 10, 10, 10});
  const gfx::ImagePtr out = canvas.makeImage();
  struct Probe {
    double x, y;
    uint32_t colour;
  } const probes[] = {
      {11, 11, 0xFFFF0000},  {18, 18, 0xFFFF0000}, {108, 68, 0xFFFF0000}, {101, 11, 0xFFFF0000},
      {22, 11, 0xFF00FF00},  {60, 15, 0xFF00FF00}, {98, 65, 0xFF00FF00},  {15, 40, 0xFF00FF00},
      {22, 22, 0xFF0000FF},  {60, 40, 0xFF0000FF}, {98, 58, 0xFF0000FF},  {5, 5, 0x00000000},
      {115, 75, 0x00000000},
  };
  for (const Probe& p : probes)
    EXPECT_LE(pixelDistance(colourAtPoint(out, p.x, p.y), p.colour), 2) << p.x << "," << p.y;
}

TEST(StretchableDrawing, CapsShrinkWhenTheRectIsSmallerAndZeroCapsScaleTheAxis) {
  gfx::ImageContext small({10, 10}, 2);
  // Two 10-point caps cannot fit across 10 points, so each shrinks to 5.
  gfx::drawImageWithCapInsets(small.context(), nineSliceSource(), gfx::Rect(0, 0, 10, 10), {10, 10, 10, 10});
  const gfx::ImagePtr out = small.makeImage();
  // Caps of 5 points each: red corners meet, no centre.
  for (auto [x, y] : {std::pair{1.0, 1.0}, std::pair{4.0, 4.0}, std::pair{6.0, 6.0}, std::pair{9.0, 1.0}})
    EXPECT_LE(pixelDistance(colourAtPoint(out, x, y), 0xFFFF0000u), 2) << x << "," << y;

  // No horizontal caps: the whole width is scaled, so the left red corner spans a third of 90 points.
  gfx::ImageContext wide({90, 30}, 1);
  // The top and bottom caps keep their 10 points, so y 5 falls in the top cap and y 15 in the
  // centre row, while x 28 still lies in the stretched red corner and x 45 is past it.
  gfx::drawImageWithCapInsets(wide.context(), nineSliceSource(), gfx::Rect(0, 0, 90, 30), {10, 0, 10, 0});
  const gfx::ImagePtr w = wide.makeImage();
  EXPECT_LE(pixelDistance(colourAtPoint(w, 28, 5), 0xFFFF0000u), 2);
  EXPECT_LE(pixelDistance(colourAtPoint(w, 45, 5), 0xFF00FF00u), 2);
  EXPECT_LE(pixelDistance(colourAtPoint(w, 45, 15), 0xFF0000FFu), 2);
}

}  // namespace
