#include "foundation/image_fitting.h"

#include <gtest/gtest.h>

#include "platform/graphics/context.h"

namespace {

using namespace quilt;

// A w x h photo whose left half is red and right half blue.
gfx::ImagePtr halves(double w, double h) {
  gfx::ImageContext bitmap({w, h}, 1, true);
  gfx::Context& c = bitmap.context();
  c.setFillColor(gfx::Color{1, 0, 0, 1});
  c.fillRect(gfx::Rect(0, 0, w / 2, h));
  c.setFillColor(gfx::Color{0, 0, 1, 1});
  c.fillRect(gfx::Rect(w / 2, 0, w / 2, h));
  return bitmap.makeImage();
}

uint32_t pixel(const gfx::ImagePtr& image, int x, int y) {
  cairo_surface_t* s = image->surface();
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

TEST(ImageFitting, FitIntoBoxTakesTheFittedSize) {
  const gfx::ImagePtr fitted = fitImageIntoBox(halves(400, 200), 100, 100);
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->pixelWidth(), 100);
  EXPECT_EQ(fitted->pixelHeight(), 50);
  EXPECT_EQ(pixel(fitted, 10, 25), 0xFFFF0000u);
  EXPECT_EQ(pixel(fitted, 90, 25), 0xFF0000FFu);

  // 23 * (99 / 23) falls a hair short of 99: the fitted side still spans the whole box.
  const gfx::ImagePtr odd = fitImageIntoBox(halves(23, 5), 99, 99);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->pixelWidth(), 99);
  EXPECT_EQ(odd->pixelHeight(), 21);
}

TEST(ImageFitting, ScaleToFillCropsTheOverflow) {
  // 400 x 200 into 100 x 100: scaled by 0.5 to 200 x 100 and centred, so the middle half shows.
  const gfx::ImagePtr filled = scaleImageToFill(halves(400, 200), 100, 100);
  ASSERT_TRUE(filled);
  EXPECT_EQ(filled->pixelWidth(), 100);
  EXPECT_EQ(filled->pixelHeight(), 100);
  EXPECT_EQ(pixel(filled, 25, 50), 0xFFFF0000u);
  EXPECT_EQ(pixel(filled, 75, 50), 0xFF0000FFu);
  EXPECT_EQ(pixel(filled, 0, 0), 0xFFFF0000u);  // no uncovered border
  EXPECT_EQ(pixel(filled, 99, 99), 0xFF0000FFu);
}

TEST(ImageFitting, NothingToDrawGivesNull) {
  EXPECT_EQ(fitImageIntoBox(nullptr, 10, 10), nullptr);
  EXPECT_EQ(scaleImageToFill(nullptr, 10, 10), nullptr);
  EXPECT_EQ(fitImageIntoBox(halves(400, 2), 100, 100), nullptr);  // fitted height rounds to 0
  EXPECT_EQ(scaleImageToFill(halves(4, 4), 0, 10), nullptr);
  EXPECT_EQ(scaleImageToFill(halves(4, 4), NAN, 10), nullptr);
}

}  // namespace
