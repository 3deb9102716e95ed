#include "tests/graphics/pixel_compare.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics/context.h"
#include "tests/graphics/drawing_test_support.h"

namespace {

using gfx::Color;
using gfx::ImageContext;
using gfx::Rect;

// Three squares, compared with their stored image.
gfx::ImagePtr drawSquares(double alpha = 1) {
  ImageContext ic({96, 32}, 1);
  gfx::Context& c = ic.context();
  c.setFillColor(Color::fromRGB255(240, 180, 40, alpha));
  for (int i = 0; i < 3; ++i) c.fillRect(Rect(4 + 32 * i, 4, 24, 24));
  return ic.makeImage();
}

bool updatingFixtures() {
  const char* update = std::getenv("QUILT_UPDATE_FIXTURES");
  return update && std::string(update) == "1";
}

// A copy of the image with one pixel's channels moved by delta.
gfx::ImagePtr withChangedPixels(const gfx::ImagePtr& image, int count, int delta) {
  cairo_surface_t* copy = pixel_compare_detail::argbCopy(image->surface());
  unsigned char* data = cairo_image_surface_get_data(copy);
  for (int i = 0; i < count; ++i) data[4 * i + 1] = static_cast<unsigned char>(data[4 * i + 1] + delta);
  cairo_surface_mark_dirty(copy);
  auto changed = gfx::Image::fromSurface(copy);
  cairo_surface_destroy(copy);
  return changed;
}

TEST(PixelCompare, MatchesWithinToleranceAndFraction) {
  auto image = drawSquares();
  ASSERT_TRUE(matchesFixture(image, "compare_reference", 0, 0));
  if (updatingFixtures()) GTEST_SKIP() << "fixtures are being rewritten";
  // 96 x 32 = 3072 pixels: 3 differing pixels are within a fraction of 0.001, 4 are not.
  EXPECT_TRUE(matchesFixture(withChangedPixels(image, 1, 3), "compare_reference", 3, 0));
  EXPECT_FALSE(matchesFixture(withChangedPixels(image, 1, 3), "compare_reference", 2, 0));
  EXPECT_TRUE(matchesFixture(withChangedPixels(image, 3, 40), "compare_reference"));
  EXPECT_FALSE(matchesFixture(withChangedPixels(image, 4, 40), "compare_reference"));
  // Alpha counts like any other channel.
  EXPECT_FALSE(matchesFixture(drawSquares(0.9), "compare_reference"));
}

TEST(PixelCompare, ReportsSizeMismatchesMissingFixturesAndNoImage) {
  if (updatingFixtures()) GTEST_SKIP() << "fixtures are being rewritten";
  ImageContext small({10, 10}, 1);
  const auto sized = matchesFixture(small.makeImage(), "compare_reference");
  EXPECT_FALSE(sized);
  EXPECT_NE(std::string(sized.message()).find("size 10x10"), std::string::npos) << sized.message();

  const auto missing = matchesFixture(drawSquares(), "no_such_fixture");
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("QUILT_UPDATE_FIXTURES=1"), std::string::npos);
  // The actual image is left for looking at.
  EXPECT_TRUE(
      std::filesystem::exists(std::filesystem::current_path() / "fixture-failures" / "no_such_fixture.png"));
  EXPECT_FALSE(std::filesystem::exists(pixel_compare_detail::fixturePath("no_such_fixture")));

  EXPECT_FALSE(matchesFixture(nullptr, "compare_reference"));
}

}  // namespace
