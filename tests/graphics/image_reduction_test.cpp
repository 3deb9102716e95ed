#include "platform/graphics/image_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/image_ops.h"
#include "platform/graphics/pixel_formats.h"
#include "tests/graphics/codec_test_support.h"

namespace {

using codec_test::makeImage;
using codec_test::pixelAt;
using codec_test::pixelDistance;
using gfx::Orientation;

const Orientation kAllOrientations[] = {
    Orientation::Up,           Orientation::UpMirrored, Orientation::Down,          Orientation::DownMirrored,
    Orientation::LeftMirrored, Orientation::Right,      Orientation::RightMirrored, Orientation::Left};

// Feeds the stored pixels of `source` through a reducer to reducedWidth x reducedHeight (as stored) and
// returns the upright result.
gfx::ImagePtr reduce(const gfx::Image& source, int reducedWidth, int reducedHeight) {
  const bool swaps = gfx::swapsWidthAndHeight(source.orientation());
  const int width = swaps ? reducedHeight : reducedWidth, height = swaps ? reducedWidth : reducedHeight;
  gfx::SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_surface_flush(out.get());
  gfx::BoxReducer reducer(source.pixelWidth(), source.pixelHeight(), reducedWidth, reducedHeight,
                          source.orientation(), cairo_image_surface_get_data(out.get()),
                          cairo_image_surface_get_stride(out.get()));
  const uint8_t* pixels = cairo_image_surface_get_data(source.surface());
  const int stride = cairo_image_surface_get_stride(source.surface());
  for (int y = 0; y < source.pixelHeight(); ++y) reducer.addRow(pixels + static_cast<ptrdiff_t>(y) * stride);
  reducer.addRow(pixels);  // one row too many: ignored
  cairo_surface_mark_dirty(out.get());
  return gfx::Image::fromSurface(out.get());
}

uint32_t grey(uint32_t v) {
  return 0xFF000000u | (v << 16) | (v << 8) | v;
}

TEST(BoxReduction, EachOutputPixelIsTheMeanOfTheAreaItCovers) {
  // Two to one both ways: plain means of 2 x 2 blocks.
  const auto blocks =
      makeImage(4, 2, [](int x, int y) { return grey(static_cast<uint32_t>(x * 40 + y * 100)); });
  const auto halved = reduce(*blocks, 2, 1);
  EXPECT_EQ(pixelAt(*halved, 0, 0), grey(70));   // (0 + 40 + 100 + 140) / 4
  EXPECT_EQ(pixelAt(*halved, 1, 0), grey(150));  // (80 + 120 + 180 + 220) / 4
  // Three to two: the middle source pixel is split evenly between both outputs.
  const auto thirds = makeImage(3, 1, [](int x, int) { return grey(static_cast<uint32_t>(x * 90)); });
  const auto reduced = reduce(*thirds, 2, 1);
  EXPECT_LE(pixelDistance(pixelAt(*reduced, 0, 0), grey(30)), 1);   // (0 * 1 + 90 * 0.5) / 1.5
  EXPECT_LE(pixelDistance(pixelAt(*reduced, 1, 0), grey(150)), 1);  // (90 * 0.5 + 180 * 1) / 1.5
  // Premultiplied transparency is averaged like any channel.
  const auto half = makeImage(2, 1, [](int x, int) { return x ? 0xFF204060u : 0x00000000u; });
  EXPECT_LE(pixelDistance(pixelAt(*reduce(*half, 1, 1), 0, 0), 0x80102030u), 1);
}

TEST(BoxReduction, FlatColoursStayExactAtAwkwardRatios) {
  // Rounded weights must still add up to exactly one, or flat areas drift and band.
  const uint32_t colour = 0xFFC86432;
  const auto flat = makeImage(403, 302, [&](int, int) { return colour; });
  for (const auto& [w, h] : {std::pair{326, 244}, std::pair{37, 29}, std::pair{1, 1}, std::pair{402, 301}}) {
    SCOPED_TRACE(w);
    const auto small = reduce(*flat, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(pixelAt(*small, x, y), colour) << x << "," << y;
  }
}

TEST(BoxReduction, LargeReductionsAverageInsteadOfAliasing) {
  const auto checks =
      makeImage(512, 384, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
  for (const auto& [w, h] : {std::pair{64, 48}, std::pair{100, 75}, std::pair{17, 13}}) {
    SCOPED_TRACE(w);
    const auto small = reduce(*checks, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_LE(pixelDistance(pixelAt(*small, x, y), 0xFF808080u), 8) << x << "," << y;
  }
}

TEST(BoxReduction, WritesTheResultUprightInEveryOrientation) {
  // Every stored pixel distinct; an exact halving commutes with turning, so the reduced picture turned
  // upright here must equal the reduced stored picture turned by the pixel copy. Sizes that are not
  // multiples of four leave pixels beside the four-by-four blocks.
  for (const auto& size : {std::pair{8, 6}, std::pair{38, 26}}) {
    const int width = size.first, height = size.second;
    auto numbered = [&](Orientation o) {
      return makeImage(
          width, height, [](int x, int y) { return 0xFF000000u | (x * 5u << 16) | (y * 7u << 8); }, o);
    };
    for (Orientation o : kAllOrientations) {
      SCOPED_TRACE(testing::Message() << width << " x " << height << " orientation " << static_cast<int>(o));
      const gfx::ImagePtr source = numbered(o);
      // Same size: only turned, pixel for pixel.
      const gfx::ImagePtr turned = reduce(*source, width, height);
      const gfx::ImagePtr expected = gfx::uprightImage(source);
      ASSERT_EQ(turned->pixelWidth(), expected->pixelWidth());
      ASSERT_EQ(turned->pixelHeight(), expected->pixelHeight());
      for (int y = 0; y < expected->pixelHeight(); ++y)
        for (int x = 0; x < expected->pixelWidth(); ++x)
          ASSERT_EQ(pixelAt(*turned, x, y), pixelAt(*expected, x, y)) << x << "," << y;
      // Halved.
      const gfx::ImagePtr halved = reduce(*source, width / 2, height / 2);
      const gfx::ImagePtr halvedStored = reduce(*numbered(Orientation::Up), width / 2, height / 2);
      const gfx::ImagePtr expectedHalved =
          gfx::uprightImage(gfx::Image::fromSurface(halvedStored->surface(), 1, o));
      ASSERT_EQ(halved->pixelWidth(), expectedHalved->pixelWidth());
      for (int y = 0; y < expectedHalved->pixelHeight(); ++y)
        for (int x = 0; x < expectedHalved->pixelWidth(); ++x)
          ASSERT_EQ(pixelAt(*halved, x, y), pixelAt(*expectedHalved, x, y)) << x << "," << y;
    }
  }
}

// Handed to a taker, the reduced rows are those the reducer writes into a picture, each handed over
// once, in order, as soon as it is finished; rows beyond the picture hand nothing more.
TEST(BoxReduction, HandsEachReducedRowToATakerAsItIsFinished) {
  const gfx::ImagePtr source = makeImage(37, 23, [](int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>(x * 7 % 256) << 16) | (static_cast<uint32_t>(y * 11) << 8) |
           static_cast<uint32_t>((x * y) % 256);
  });
  struct Case {
    int width, height;
  } const cases[] = {{37, 23}, {20, 9}, {5, 23}, {37, 4}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const gfx::ImagePtr expected = reduce(*source, c.width, c.height);
    std::vector<std::vector<uint8_t>> rows;
    int sourceRowsFed = 0;
    std::vector<int> fedWhenHanded;
    gfx::BoxReducer reducer(37, 23, c.width, c.height, [&](const uint8_t* row) {
      rows.emplace_back(row, row + static_cast<size_t>(c.width) * 4);
      fedWhenHanded.push_back(sourceRowsFed);
    });
    const uint8_t* pixels = cairo_image_surface_get_data(source->surface());
    const int stride = cairo_image_surface_get_stride(source->surface());
    for (int y = 0; y <= 23; ++y, ++sourceRowsFed)
      reducer.addRow(pixels + static_cast<ptrdiff_t>(std::min(y, 22)) * stride);
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.height));
    for (int y = 0; y < c.height; ++y) {
      // Row y is finished once the last source row it covers has come, and handed over then.
      EXPECT_EQ(fedWhenHanded[static_cast<size_t>(y)], ((y + 1) * 23 - 1) / c.height) << y;
      for (int x = 0; x < c.width; ++x) {
        uint32_t v;
        std::memcpy(&v, rows[static_cast<size_t>(y)].data() + 4 * x, 4);
        ASSERT_EQ(v, pixelAt(*expected, x, y)) << x << "," << y;
      }
    }
  }
}

}  // namespace
