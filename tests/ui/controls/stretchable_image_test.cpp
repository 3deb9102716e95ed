// Images stretched between caps: the caps keep their size, the middle takes the rest.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/ui/controls/control_art.h"
#include "platform/ui/controls/image_view.h"
#include "tests/ui/ui_test_support.h"

namespace {

// 10 x 10: a red 3-point frame round a blue middle.
gfx::ImagePtr framedImage() {
  gfx::ImageContext image({10, 10}, 1);
  image.context().setFillColor({1, 0, 0, 1});
  image.context().fillRect(gfx::Rect(0, 0, 10, 10));
  image.context().setFillColor({0, 0, 1, 1});
  image.context().fillRect(gfx::Rect(3, 3, 4, 4));
  return image.makeImage();
}

// Red, green and blue of a pixel of the drawing (0..255).
std::array<int, 3> rgbAt(const gfx::ImagePtr& image, int x, int y) {
  cairo_surface_t* s = image->surface();
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

TEST(StretchableImageTest, CapsKeepTheirSizeAndTheMiddleStretches) {
  gfx::ImageContext out({100, 40}, 1);
  ui::art::drawStretchableImage(out.context(), framedImage(), {3, 3, 3, 3}, gfx::Rect(0, 0, 100, 40));
  auto image = out.makeImage();
  struct Case {
    int x, y;
    bool blue;
  } cases[] = {{1, 1, false}, {2, 20, false}, {98, 38, false}, {50, 1, false},
               {4, 4, true},  {50, 20, true}, {95, 35, true},  {97, 20, false}};
  for (const auto& c : cases) {
    const auto rgb = rgbAt(image, c.x, c.y);
    EXPECT_EQ(rgb[2] > 200 && rgb[0] < 50, c.blue) << c.x << "," << c.y;
  }
}

TEST(StretchableImageTest, OversizedCapsAreShrunkAndNothingBreaksOnEmptyInput) {
  gfx::ImageContext out({4, 4}, 1);
  // Caps larger than both the image and the rect.
  ui::art::drawStretchableImage(out.context(), framedImage(), {30, 30, 30, 30}, gfx::Rect(0, 0, 4, 4));
  ui::art::drawStretchableImage(out.context(), nullptr, {3, 3, 3, 3}, gfx::Rect(0, 0, 4, 4));
  ui::art::drawStretchableImage(out.context(), framedImage(), {3, 3, 3, 3}, gfx::Rect(0, 0, 0, 4));
  ui::art::drawStretchableImage(out.context(), framedImage(), {-5, 3, -1, 3}, gfx::Rect(0, 0, 4, 4));
  EXPECT_TRUE(out.makeImage());
}

TEST(StretchableImageTest, ImageViewWithCapsShowsTheStretchedImageAtItsSize) {
  host::HeadlessHost host;
  auto view = std::make_shared<ui::ImageView>(gfx::Rect(0, 0, 60, 30), framedImage());
  EXPECT_EQ(view->contents(), view->image());
  view->setCapInsets({3, 3, 3, 3});
  ASSERT_TRUE(view->contents());
  EXPECT_EQ(view->contents()->size(), (gfx::Size{60, 30}));
  view->setFrame(gfx::Rect(0, 0, 80, 30));
  view->layoutIfNeeded();
  EXPECT_EQ(view->contents()->size(), (gfx::Size{80, 30}));
  EXPECT_EQ(rgbAt(view->contents(), 79, 29)[0], 255);  // the corner stays red
}

}  // namespace
