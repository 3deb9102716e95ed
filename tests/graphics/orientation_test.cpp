// Images stored in each of the eight EXIF orientations must always draw upright.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/context.h"
#include "tests/graphics/drawing_test_support.h"
#include "tests/graphics/pixel_compare.h"

namespace {

using gfx::ImageContext;
using gfx::Orientation;
using gfx::Rect;

// A small picture as ARGB values.
struct Grid {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

constexpr uint32_t kWhite = 0xFFFFFFFF, kInk = 0xFF202020, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// An "F" with a blue top-left pixel and a red bottom-right one: no turn or mirror leaves it unchanged.
Grid upright() {
  Grid g{5, 7, std::vector<uint32_t>(35, kWhite)};
  auto set = [&](int x, int y, uint32_t v) { g.pixels[y * g.width + x] = v; };
  for (int y = 1; y <= 5; ++y) set(1, y, kInk);
  for (int x = 2; x <= 3; ++x) set(x, 1, kInk);
  set(2, 3, kInk);
  set(0, 0, kBlue);
  set(4, 6, kRed);
  return g;
}

template <typename Map>
Grid remap(const Grid& in, int width, int height, Map source) {
  Grid out{width, height, std::vector<uint32_t>(width * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto [sx, sy] = source(x, y);
      out.pixels[y * width + x] = in.at(sx, sy);
    }
  return out;
}

Grid flipLeftRight(const Grid& g) {
  return remap(g, g.width, g.height, [&](int x, int y) { return std::pair{g.width - 1 - x, y}; });
}
Grid flipTopBottom(const Grid& g) {
  return remap(g, g.width, g.height, [&](int x, int y) { return std::pair{x, g.height - 1 - y}; });
}
Grid turnClockwise(const Grid& g) {
  return remap(g, g.height, g.width, [&](int x, int y) { return std::pair{y, g.height - 1 - x}; });
}
Grid transpose(const Grid& g) {
  return remap(g, g.height, g.width, [&](int x, int y) { return std::pair{y, x}; });
}

// How a camera stores the upright picture for each orientation tag: the opposite of what the tag
// tells a viewer to do.
Grid storedFor(Orientation o) {
  const Grid up = upright();
  switch (o) {
    case Orientation::Up:
      return up;
    case Orientation::UpMirrored:
      return flipLeftRight(up);
    case Orientation::Down:
      return flipLeftRight(flipTopBottom(up));
    case Orientation::DownMirrored:
      return flipTopBottom(up);
    case Orientation::LeftMirrored:
      return transpose(up);
    case Orientation::Right:  // viewer turns it clockwise, so it was stored turned anticlockwise
      return turnClockwise(turnClockwise(turnClockwise(up)));
    case Orientation::RightMirrored:
      return flipLeftRight(flipTopBottom(transpose(up)));
    case Orientation::Left:
      return turnClockwise(up);
  }
  return up;
}

// The stored grid scaled up by a whole factor, as an image of that scale.
gfx::ImagePtr imageOf(const Grid& g, Orientation o, int factor = 1) {
  const Grid big = remap(g, g.width * factor, g.height * factor, [&](int x, int y) {
    return std::pair{x / factor, y / factor};
  });
  return drawing_test::imageFromPixels(big.width, big.height, big.pixels.data(), factor, o);
}

const Orientation kAll[] = {
    Orientation::Up,           Orientation::UpMirrored, Orientation::Down,          Orientation::DownMirrored,
    Orientation::LeftMirrored, Orientation::Right,      Orientation::RightMirrored, Orientation::Left};

testing::AssertionResult showsUpright(const gfx::ImagePtr& drawn, int factor, int x0 = 0, int y0 = 0) {
  const Grid up = upright();
  for (int y = 0; y < up.height; ++y)
    for (int x = 0; x < up.width; ++x) {
      const auto p =
          drawing_test::pixelAt(*drawn, x0 + x * factor + factor / 2, y0 + y * factor + factor / 2);
      const uint32_t v = (uint32_t(p.a) << 24) | (p.r << 16) | (p.g << 8) | p.b;
      if (v != up.at(x, y))
        return testing::AssertionFailure()
               << "at (" << x << ", " << y << ") drew " << std::hex << v << ", expected " << up.at(x, y);
    }
  return testing::AssertionSuccess();
}

TEST(ImageOrientation, EveryCaseDrawsUprightAtAnyScale) {
  for (Orientation o : kAll) {
    SCOPED_TRACE(static_cast<int>(o));
    const Grid stored = storedFor(o);
    for (int imageScale : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "image scale " << imageScale);
      auto image = imageOf(stored, o, imageScale);
      EXPECT_EQ(image->size(), (gfx::Size{5, 7}));

      // At its own size into a context of the same scale: pixel for pixel.
      ImageContext same({5, 7}, imageScale);
      same.context().setInterpolationQuality(gfx::InterpolationQuality::None);
      same.context().drawImage(image, Rect(0, 0, 5, 7));
      EXPECT_TRUE(showsUpright(same.makeImage(), imageScale));

      // Stretched three times into a rect away from the origin.
      ImageContext stretched({20, 24}, 1);
      stretched.context().setInterpolationQuality(gfx::InterpolationQuality::None);
      stretched.context().drawImage(image, Rect(2, 1, 15, 21));
      EXPECT_TRUE(showsUpright(stretched.makeImage(), 3, 2, 1));
    }
  }
}

TEST(ImageOrientation, AllEightSideBySide) {
  ImageContext ic({70, 48}, 1);
  gfx::Context& c = ic.context();
  c.setFillColor(gfx::Color::fromRGB255(200, 200, 200));
  c.fillRect(Rect(0, 0, 70, 48));
  c.setInterpolationQuality(gfx::InterpolationQuality::None);
  for (int i = 0; i < 8; ++i) {
    const Rect cell(2 + 17 * (i % 4), 2 + 23 * (i / 4), 15, 21);
    c.drawImage(imageOf(storedFor(kAll[i]), kAll[i]), cell);
  }
  auto image = ic.makeImage();
  EXPECT_TRUE(matchesFixture(image, "orientation", 0, 0));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(showsUpright(image, 3, 2 + 17 * (i % 4), 2 + 23 * (i / 4))) << i;
}

}  // namespace
