// The placeholder of the kit's text field takes the colour given to it.
#include "foundation/ui/text_field_placeholder.h"

#include <gtest/gtest.h>

#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

// Whether any pixel of the image region is close to the colour.
bool showsColour(const gfx::ImagePtr& image, const gfx::Rect& region, gfx::Color colour) {
  cairo_surface_t* s = image->surface();
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const int r = int(colour.r * 255), g = int(colour.g * 255), b = int(colour.b * 255);
  for (int y = int(region.minY()); y < int(region.maxY()); ++y)
    for (int x = int(region.minX()); x < int(region.maxX()); ++x) {
      const unsigned char* p = data + y * stride + 4 * x;
      if (std::abs(p[2] - r) < 30 && std::abs(p[1] - g) < 30 && std::abs(p[0] - b) < 30) return true;
    }
  return false;
}

struct PlaceholderColour : quilt_test::HeadlessScreen {};

TEST_F(PlaceholderColour, DrawnInTheColourGivenAndGoneOnceThereIsText) {
  auto field = std::make_shared<quilt::UTTextField>(gfx::Rect(10, 10, 300, 30));
  field->setFont(gfx::Font::boldSystemFont(20));
  field->setPlaceholder("Caption");
  window->setBackgroundColor(gfx::Color::white());
  window->addSubview(field);
  const gfx::Rect area(10, 10, 300, 30);
  const gfx::Color coral = gfx::Color::fromRGB255(0xF2, 0x66, 0x5A);
  EXPECT_FALSE(showsColour(host.captureScreen(), area, coral));
  EXPECT_TRUE(showsColour(host.captureScreen(), area, ui::kPlaceholderGrey));
  field->setPlaceholderColor(coral);
  EXPECT_TRUE(showsColour(host.captureScreen(), area, coral));
  field->setText("Hello");
  EXPECT_FALSE(showsColour(host.captureScreen(), area, coral));
  EXPECT_EQ(field->placeholder(), "Caption");
}

}  // namespace
