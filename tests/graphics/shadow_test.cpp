#include "platform/graphics/shadow_blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/graphics/context.h"
#include "tests/graphics/drawing_test_support.h"
#include "tests/graphics/pixel_compare.h"

namespace {

using drawing_test::alphaAt;
using drawing_test::imageFromPixels;
using drawing_test::pixelIs;
using gfx::AffineTransform;
using gfx::Color;
using gfx::Context;
using gfx::ImageContext;
using gfx::Path;
using gfx::Point;
using gfx::Rect;
using gfx::ShadowBlur;

constexpr double kPi = std::numbers::pi;
const Color kRed{1, 0, 0, 1}, kBlack{0, 0, 0, 1}, kClear{0, 0, 0, 0};

TEST(ShadowBlur, NoBlurForZeroOrInvalidSigma) {
  for (double sigma : {0.0, -3.0, std::nan(""), 0.2}) EXPECT_TRUE(ShadowBlur(sigma).isNone()) << sigma;
  std::vector<uint8_t> plane(16, 200);
  ShadowBlur(0).apply(plane.data(), 4, 4, 4);
  EXPECT_EQ(plane, std::vector<uint8_t>(16, 200));
}

TEST(ShadowBlur, StepEdgeFollowsTheGaussian) {
  for (double sigma : {1.5, 4.0, 10.0}) {
    SCOPED_TRACE(sigma);
    const ShadowBlur blur(sigma);
    EXPECT_GE(blur.extent(), 2 * sigma);
    EXPECT_LE(blur.extent(), 3.6 * sigma + 1);
    // Left half opaque, right half clear, tall enough that the middle row is far from the top and bottom.
    const int width = 200, height = 200, stride = 200, edge = 100;
    std::vector<uint8_t> plane(width * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < edge; ++x) plane[y * stride + x] = 255;
    blur.apply(plane.data(), width, height, stride);
    const uint8_t* row = plane.data() + 100 * stride;
    for (int x = edge - 30; x < edge + 30; ++x) {
      // The pixel centre x + 0.5 against the edge at x = 100.
      const double expected = 255 * 0.5 * std::erfc((x + 0.5 - edge) / (sigma * std::sqrt(2.0)));
      EXPECT_NEAR(row[x], expected, 6) << "x " << x;
    }
    for (int x = edge - 40; x < edge + 40; ++x) EXPECT_LE(row[x], row[x - 1]) << "monotonic at " << x;
  }
}

TEST(ShadowBlur, KeepsTheTotalAwayFromTheBorders) {
  const int size = 80;
  std::vector<uint8_t> plane(size * size);
  long before = 0;
  for (int y = 30; y < 50; ++y)
    for (int x = 30; x < 50; ++x) before += plane[y * size + x] = 180;
  ShadowBlur(3).apply(plane.data(), size, size, size);
  long after = 0;
  for (uint8_t v : plane) after += v;
  EXPECT_NEAR(static_cast<double>(after), static_cast<double>(before), before * 0.01);
  EXPECT_EQ(plane[40 * size + 40], 180);  // the middle of the block stays
  EXPECT_GT(plane[40 * size + 29], 0);    // spread past the block
  EXPECT_EQ(plane[40 * size + 5], 0);
}

TEST(ShadowBlur, RowsAndColumnsAreBlurredAlike) {
  // A plane with padding at the end of each row (stride > width) and its transpose blur to transposes.
  const int width = 37, height = 23, stride = 40;
  std::vector<uint8_t> plane(stride * height, 7), flipped(height * width);
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245 + 12345;
      plane[y * stride + x] = flipped[x * height + y] = static_cast<uint8_t>((seed >> 16) & 0xFF);
    }
  const ShadowBlur blur(2.5);
  blur.apply(plane.data(), width, height, stride);
  blur.apply(flipped.data(), height, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      EXPECT_NEAR(plane[y * stride + x], flipped[x * height + y], 2) << x << "," << y;
  for (int y = 0; y < height; ++y)
    for (int x = width; x < stride; ++x) EXPECT_EQ(plane[y * stride + x], 7) << "padding changed";
}

// The shadow of an 8 x 8 pixel square, drawn after the given user-space transform, must land at the
// offset in pixels whatever the transform is.
TEST(ContextShadow, OffsetIsInBaseSpaceWhateverTheTransform) {
  struct Case {
    const char* name;
    AffineTransform transform;
    Rect square;  // in user space, covering pixels (20, 20)-(28, 28)
  } cases[] = {
      {"identity", AffineTransform::identity(), Rect(20, 20, 8, 8)},
      {"translated", AffineTransform::translation(10, -5), Rect(10, 25, 8, 8)},
      {"scaled", AffineTransform::scaling(2, 4), Rect(10, 5, 4, 2)},
      {"rotated", AffineTransform::rotation(kPi / 2), Rect(20, -28, 8, 8)},
      {"flipped", AffineTransform{1, 0, 0, -1, 0, 64}, Rect(20, 36, 8, 8)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ImageContext ic({64, 64}, 1);
    Context& c = ic.context();
    c.concat(k.transform);
    c.setShadow({12, 16}, 0, kBlack.withAlpha(0.5));
    c.setFillColor(kRed);
    c.fillRect(k.square);
    auto image = ic.makeImage();
    EXPECT_TRUE(pixelIs(image, 24, 24, kRed));
    EXPECT_TRUE(pixelIs(image, 36, 40, kBlack.withAlpha(0.5)));  // moved right 12 and down 16
    EXPECT_TRUE(pixelIs(image, 32, 36, kBlack.withAlpha(0.5)));  // its top left pixel
    EXPECT_TRUE(pixelIs(image, 31, 36, kClear));
    EXPECT_TRUE(pixelIs(image, 32, 35, kClear));
    EXPECT_TRUE(pixelIs(image, 12, 8, kClear));
  }
}

TEST(ContextShadow, OffsetAndBlurAreInPointsOfTheImageContext) {
  ImageContext ic({32, 32}, 2);
  Context& c = ic.context();
  c.setShadow({5, 5}, 0, kBlack);
  c.fillRect(Rect(4, 4, 4, 4));  // pixels 8..16
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 25, 25, kBlack));  // 10 pixels on
  EXPECT_TRUE(pixelIs(image, 18, 18, kBlack));
  EXPECT_TRUE(pixelIs(image, 17, 17, kClear));
  EXPECT_TRUE(pixelIs(image, 26, 26, kClear));
}

TEST(ContextShadow, BlurIsAGaussianOfHalfTheBlurInBaseSpace) {
  // Blur 8 in a scale-2 context: sigma 4 points = 8 pixels.
  ImageContext ic({64, 32}, 2);
  Context& c = ic.context();
  c.setShadow({0, 0}, 8, kBlack);
  c.setFillColor(Color::clear());  // a clear fill casts no shadow
  c.fillRect(Rect(0, 0, 32, 32));
  EXPECT_EQ(alphaAt(ic.makeImage(), 70, 32), 0);

  c.setFillColor(kRed);
  c.fillRect(Rect(0, 0, 32, 32));  // pixels 0..64
  // To the right of the red half only the shadow shows: a Gaussian edge profile.
  auto image = ic.makeImage();
  for (int x : {64, 66, 72, 80, 88}) {
    const double expected = 255 * 0.5 * std::erfc((x + 0.5 - 64) / (8 * std::sqrt(2.0)));
    EXPECT_NEAR(alphaAt(image, x, 32), expected, 8) << x;
  }
  EXPECT_EQ(alphaAt(image, 110, 32), 0);
}

TEST(ContextShadow, GlobalAlphaClipAndClearing) {
  ImageContext ic({64, 32}, 1);
  Context& c = ic.context();
  c.setAlpha(0.5);
  c.setShadow({10, 0}, 0, kBlack);
  c.save();
  c.clipToRect(Rect(0, 0, 24, 32));
  c.fillRect(Rect(4, 4, 16, 8));  // its shadow would reach x = 30, the clip stops it at 24
  c.restore();
  c.clearShadow();
  c.fillRect(Rect(34, 4, 8, 8));
  c.setShadow({10, 0}, 0, Color::clear());  // a clear colour casts nothing
  c.fillRect(Rect(34, 20, 8, 8));
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 22, 8, kBlack.withAlpha(0.5)));
  EXPECT_TRUE(pixelIs(image, 25, 8, kClear));
  EXPECT_TRUE(pixelIs(image, 16, 8, kBlack.withAlpha(0.75)));  // shadow then the shape at half alpha
  EXPECT_TRUE(pixelIs(image, 46, 8, kClear));
  EXPECT_TRUE(pixelIs(image, 46, 24, kClear));
}

// The pixels of an even-odd ring (a rounded frame with a hole) filled with a blurred shadow under a scale
// and a translation, by fillPath or by fillPathKeepingShadow with `kept`; with a tile, filled with it.
std::vector<uint8_t> ringPixels(const Path& ring, Point shift, std::shared_ptr<const gfx::ShadowMask>* kept,
                                const gfx::ImagePtr& tile = nullptr) {
  ImageContext ic({80, 60}, 2);
  Context& c = ic.context();
  c.translate(shift.x, shift.y);
  c.setFillColor(kRed);
  if (tile) c.setFillPattern(tile, {1, 2});
  c.setShadow({2, 3}, 4, kBlack.withAlpha(0.8));
  if (kept) {
    c.fillPathKeepingShadow(ring, gfx::FillRule::EvenOdd, *kept);
  } else {
    c.fillPath(ring, gfx::FillRule::EvenOdd);
  }
  auto image = ic.makeImage();
  cairo_surface_t* s = image->surface();
  const uint8_t* data = cairo_image_surface_get_data(s);
  return {data,
          data + static_cast<size_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s)};
}

// A kept shadow gives exactly what fillPath gives; it is reused while nothing it depends on changes and
// made again when the path or the transform does.
TEST(ContextShadow, KeptShadowDrawsWhatFillPathDraws) {
  Path ring;
  ring.addRoundedRect(Rect(10, 10, 50, 35), 6, 6);
  ring.addRect(Rect(22, 20, 20, 12));
  std::shared_ptr<const gfx::ShadowMask> kept;
  EXPECT_EQ(ringPixels(ring, {0, 0}, &kept), ringPixels(ring, {0, 0}, nullptr));
  ASSERT_TRUE(kept);
  const gfx::ShadowMask* first = kept.get();
  EXPECT_EQ(ringPixels(ring, {0, 0}, &kept), ringPixels(ring, {0, 0}, nullptr));
  EXPECT_EQ(kept.get(), first);  // blurred once

  Path wider = ring;
  wider.addRect(Rect(46, 14, 8, 8));
  EXPECT_EQ(ringPixels(wider, {0, 0}, &kept), ringPixels(wider, {0, 0}, nullptr));
  EXPECT_NE(kept.get(), first);
  const gfx::ShadowMask* second = kept.get();
  EXPECT_EQ(ringPixels(wider, {3.5, 1}, &kept), ringPixels(wider, {3.5, 1}, nullptr));
  EXPECT_NE(kept.get(), second);

  // Tiles: an opaque one casts its coverage (made without its colours), one with holes its own alpha.
  const uint32_t opaque[] = {0xFF20A040, 0xFFE0C080, 0xFF102030, 0xFFFFFFFF};
  const uint32_t holed[] = {0xFF20A040, 0x00000000, 0x80402010, 0xFFFFFFFF};
  for (const auto* pixels : {opaque, holed}) {
    const gfx::ImagePtr tile = imageFromPixels(2, 2, pixels);
    std::shared_ptr<const gfx::ShadowMask> tiled;
    EXPECT_EQ(ringPixels(ring, {0, 0}, &tiled, tile), ringPixels(ring, {0, 0}, nullptr, tile));
  }
  // Another opaque tile keeps the blurred mask (the shadow is its coverage alone); a tile with holes
  // makes it again.
  const uint32_t otherOpaque[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF000000};
  std::shared_ptr<const gfx::ShadowMask> kept2;
  ringPixels(ring, {0, 0}, &kept2, imageFromPixels(2, 2, opaque));
  const gfx::ShadowMask* opaqueMask = kept2.get();
  const gfx::ImagePtr other = imageFromPixels(2, 2, otherOpaque);
  EXPECT_EQ(ringPixels(ring, {0, 0}, &kept2, other), ringPixels(ring, {0, 0}, nullptr, other));
  EXPECT_EQ(kept2.get(), opaqueMask);
  const gfx::ImagePtr holes = imageFromPixels(2, 2, holed);
  EXPECT_EQ(ringPixels(ring, {0, 0}, &kept2, holes), ringPixels(ring, {0, 0}, nullptr, holes));
  EXPECT_NE(kept2.get(), opaqueMask);
}

TEST(ContextShadow, StrokesImagesAndCustomDrawingCastTheirOwnShapes) {
  ImageContext ic({96, 32}, 1);
  Context& c = ic.context();
  c.setShadow({4, 4}, 0, kBlack);
  c.setStrokeColor(kRed);
  c.setLineWidth(2);
  c.strokeRect(Rect(3, 3, 20, 20));  // a frame: no shadow in its middle
  const uint32_t ring[] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0x00000000,
                           0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
  c.setInterpolationQuality(gfx::InterpolationQuality::None);
  c.drawImage(imageFromPixels(3, 3, ring), Rect(32, 2, 24, 24));  // a hole in the middle
  c.drawWithEffects([](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 64, 2, 8, 8);
    cairo_fill(cr);
  });
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 23, 14, kRed));    // the right edge
  EXPECT_TRUE(pixelIs(image, 26, 14, kBlack));  // its shadow
  EXPECT_TRUE(pixelIs(image, 14, 14, kClear));  // nothing inside the frame
  EXPECT_TRUE(pixelIs(image, 44, 14, kClear));  // the image's hole, and its shadow's hole
  EXPECT_TRUE(pixelIs(image, 58, 14, kBlack));
  EXPECT_TRUE(pixelIs(image, 74, 12, kBlack));
  EXPECT_TRUE(pixelIs(image, 66, 4, kRed));
  EXPECT_TRUE(matchesFixture(image, "shadow_shapes"));
}

TEST(ContextShadow, InsideALayerAndAsAnInnerShadow) {
  ImageContext ic({64, 64}, 1);
  Context& c = ic.context();
  // Inside a layer whose bounds do not start at the origin the shadow still lands at its offset.
  c.beginTransparencyLayer(Rect(20, 4, 40, 24));
  c.setShadow({6, 6}, 0, kBlack);
  c.setFillColor(kRed);
  c.fillRect(Rect(24, 6, 10, 10));
  c.endTransparencyLayer();
  // An inner shadow: clip to a disc, then fill the ring around it with a shadow: only the shadow,
  // falling inwards, shows.
  Path disc;
  disc.addEllipseInRect(Rect(8, 32, 28, 28));
  c.save();
  c.addPath(disc);
  c.clip();
  c.setFillColor(Color::fromRGB255(220, 220, 220));
  c.fillRect(Rect(0, 0, 64, 64));
  Path ring;
  ring.addRect(Rect(-32, 0, 128, 128));
  ring.append(disc);
  c.setShadow({0, 0}, 6, kBlack);
  c.setFillColor(kBlack);
  c.fillPath(ring, gfx::FillRule::EvenOdd);
  c.restore();
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 36, 18, kBlack));
  EXPECT_TRUE(pixelIs(image, 35, 12, kBlack));
  EXPECT_TRUE(pixelIs(image, 35, 11, kClear));
  EXPECT_TRUE(pixelIs(image, 29, 11, kRed));
  EXPECT_TRUE(pixelIs(image, 29, 5, kClear));
  // The ring itself is clipped away; near the disc's edge the shadow darkens it, its middle is clear.
  EXPECT_TRUE(pixelIs(image, 22, 46, Color::fromRGB255(220, 220, 220), 3));
  const int nearEdge = drawing_test::pixelAt(*image, 10, 46).r,
            further = drawing_test::pixelAt(*image, 14, 46).r;
  EXPECT_LT(nearEdge, further);
  EXPECT_LT(further, 219);
  EXPECT_LT(nearEdge, 190);
  EXPECT_EQ(alphaAt(image, 4, 46), 0);
  EXPECT_TRUE(matchesFixture(image, "shadow_layer_inner"));
}

TEST(ContextShadow, HugeShapesOnlyShadowWhatCanShow) {
  ImageContext ic({16, 16}, 1);
  Context& c = ic.context();
  c.setShadow({3, 3}, 4, kBlack);
  c.setFillColor(kRed);
  c.fillRect(Rect(-1e5, -1e5, 1e5 + 8, 1e5 + 8));
  auto image = ic.makeImage();
  EXPECT_TRUE(pixelIs(image, 4, 4, kRed));
  EXPECT_GT(alphaAt(image, 11, 11), 0);  // the blurred shadow edge below right of the shape
  EXPECT_EQ(cairo_status(c.cairo()), CAIRO_STATUS_SUCCESS);
}

TEST(ContextShadow, ShadowStylesFixture) {
  // The system's shadow looks: a glow, a soft side shadow and a hard copy, on rounded bodies.
  ImageContext ic({128, 48}, 1);
  Context& c = ic.context();
  c.setFillColor(Color::fromRGB255(235, 235, 235));
  c.fillRect(Rect(0, 0, 128, 48));
  struct Style {
    gfx::Size offset;
    double blur;
    Color color;
  } styles[] = {{{0, 0}, 6, kBlack}, {{4, 4}, 6, kBlack.withAlpha(0.7)}, {{3, 3}, 0, kBlack.withAlpha(0.5)}};
  for (int i = 0; i < 3; ++i) {
    c.save();
    c.setShadow(styles[i].offset, styles[i].blur, styles[i].color);
    c.setFillColor(Color::white());
    Path body;
    body.addRoundedRect(Rect(8 + 40 * i, 8, 28, 28), 6, 6);
    c.fillPath(body);
    c.restore();
  }
  EXPECT_TRUE(matchesFixture(ic.makeImage(), "shadow_styles"));
}

}  // namespace
