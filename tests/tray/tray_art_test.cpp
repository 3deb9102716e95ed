// The Shake stage's art in the built bundle: every image the tray, its menus, the shake screen and the
// layout picker ask for resolves at 1x and 2x, at the size it is drawn at.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/bundle.h"
#include "platform/graphics/bundle_images.h"
#include "tray/paper_selection_view.h"
#include "tray/photo_picking_view.h"
#include "tray/tray_images.h"

namespace {

const core::Bundle& builtBundle() {
  static const core::Bundle bundle(QUILT_BUNDLE_DIR);
  return bundle;
}

void expectPair(const std::string& name, gfx::Size size) {
  SCOPED_TRACE(name);
  const gfx::ImagePtr one = gfx::bundleImage(builtBundle(), name, 1),
                      two = gfx::bundleImage(builtBundle(), name, 2);
  ASSERT_TRUE(one) << "missing at 1x";
  ASSERT_TRUE(two) << "missing at 2x";
  EXPECT_EQ(one->scale(), 1);
  EXPECT_EQ(two->scale(), 2);
  EXPECT_EQ(one->size(), size);
  EXPECT_EQ(two->size(), size);
  EXPECT_EQ(two->pixelWidth(), 2 * one->pixelWidth());
}

TEST(TrayArt, EveryImageOfTheStageIsThereAtBothScales) {
  for (const quilt::TrayImage& image : quilt::kTrayImages) expectPair(image.name, image.size);
}

TEST(TrayArt, EveryMenuButtonIsThereAtBothScales) {
  std::set<std::string> names;
  for (const quilt::SourceButton& button : quilt::kSourceButtons) names.insert(button.imageName);
  for (quilt::PhotoType type : quilt::allEnumValues<quilt::PhotoType>())
    for (const auto& button : quilt::PaperSelectionView::buttonsForPhotoType(type))
      names.insert(button.imageName);
  EXPECT_EQ(names.size(), 8u + 28u);
  for (const std::string& name : names) expectPair(name, {187, 52});
}

}  // namespace
