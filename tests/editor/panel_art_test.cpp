// The Edit stage panels' art in the built bundle: every image the text panel and the colour picker ask for
// resolves at 1x and 2x, at the size of the frame it is shown in.
#include <gtest/gtest.h>

#include "platform/core/bundle.h"
#include "platform/graphics/bundle_images.h"

namespace {

const core::Bundle& builtBundle() {
  static const core::Bundle bundle(QUILT_BUNDLE_DIR);
  return bundle;
}

struct PanelImage {
  const char* name;
  gfx::Size size;
};

// The alignment buttons and the font button fill their frames; the section plate fills the swatch area;
// the backdrop covers the tallest panel; the knob is centred on its point and needs only to fit the slider.
constexpr PanelImage kPanelImages[] = {
    {"bgTextview.png", {320, 568}},     {"colorpicker_section.png", {254, 70}},
    {"colorpicker_pick.png", {24, 24}}, {"align_left.png", {44, 40}},
    {"align_left_h.png", {44, 40}},     {"align_center.png", {38, 40}},
    {"align_center_h.png", {38, 40}},   {"align_right.png", {43, 40}},
    {"align_right_h.png", {43, 40}},    {"typeList.png", {42, 40}},
};

TEST(PanelArt, EveryImageOfThePanelsIsThereAtBothScales) {
  for (const PanelImage& image : kPanelImages) {
    SCOPED_TRACE(image.name);
    const gfx::ImagePtr one = gfx::bundleImage(builtBundle(), image.name, 1),
                        two = gfx::bundleImage(builtBundle(), image.name, 2);
    ASSERT_TRUE(one) << "missing at 1x";
    ASSERT_TRUE(two) << "missing at 2x";
    EXPECT_EQ(one->scale(), 1);
    EXPECT_EQ(two->scale(), 2);
    EXPECT_EQ(one->size(), image.size);
    EXPECT_EQ(two->size(), image.size);
    EXPECT_EQ(two->pixelWidth(), 2 * one->pixelWidth());
  }
}

}  // namespace
