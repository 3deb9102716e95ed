// The paper-style icons and the selection handles in the built bundle: every name the application asks
// for resolves at 1x and 2x, with the 2x file twice the pixels of the same size in points.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "foundation/app_values.h"
#include "foundation/enum_names.h"
#include "foundation/paper_styles.h"
#include "platform/core/bundle.h"
#include "platform/graphics/bundle_images.h"

namespace {

const core::Bundle& builtBundle() {
  static const core::Bundle bundle(QUILT_BUNDLE_DIR);
  return bundle;
}

// Every paper-style image name over the paper types each photo type shows.
std::set<std::string> paperStyleNames() {
  std::set<std::string> names;
  using quilt::PaperType;
  using quilt::PhotoType;
  for (PhotoType photoType : quilt::allEnumValues<PhotoType>()) {
    std::vector<quilt::PaperChoice> papers = {PaperType::Square, PaperType::Portrait, PaperType::Landscape};
    if (photoType == PhotoType::Multi || photoType == PhotoType::Single || photoType == PhotoType::PIP)
      papers = {PaperType::Square, PaperType::Portrait, PaperType::Landscape, PaperType::Portrait23,
                PaperType::Landscape32};
    if (photoType == PhotoType::Wide)
      papers = {PaperType::Horizontal, PaperType::Vertical, PaperType::HorizontalS, PaperType::VerticalS};
    if (photoType == PhotoType::Wallpaper) {
      constexpr auto subTypes = quilt::allEnumValues<quilt::WallpaperSubType>();
      papers.assign(subTypes.begin(), subTypes.end());
    }
    for (const quilt::PaperChoice& paper : papers)
      if (auto name = quilt::paperStyleImageName(photoType, paper)) names.insert(*name);
  }
  return names;
}

int alphaAt(const gfx::Image& image, int x, int y) {
  cairo_surface_t* s = image.surface();
  const uint8_t* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return static_cast<int>(v >> 24);
}

struct Pair {
  gfx::ImagePtr one, two;
};

Pair loadBoth(const std::string& name) {
  return {gfx::bundleImage(builtBundle(), name, 1), gfx::bundleImage(builtBundle(), name, 2)};
}

void expectRetinaPair(const Pair& pair) {
  ASSERT_TRUE(pair.one && pair.two);
  EXPECT_EQ(pair.one->scale(), 1);
  EXPECT_EQ(pair.two->scale(), 2);
  EXPECT_EQ(pair.two->pixelWidth(), 2 * pair.one->pixelWidth());
  EXPECT_EQ(pair.two->pixelHeight(), 2 * pair.one->pixelHeight());
  EXPECT_EQ(pair.one->size(), pair.two->size());
}

TEST(ArtImages, EveryPaperStyleIconResolvesAtBothScalesAndFitsTheTabBar) {
  const auto names = paperStyleNames();
  EXPECT_EQ(names.size(), 25u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Pair pair = loadBoth(name);
    expectRetinaPair(pair);
    if (!pair.one) continue;
    // The tab bar is 43 points high; the icon is centred in its button with room around it.
    EXPECT_LE(pair.one->size().height, 36);
    EXPECT_LE(pair.one->size().width, 44);
    // A card on a clear ground: transparent corner, opaque middle.
    EXPECT_EQ(alphaAt(*pair.two, 0, 0), 0);
    EXPECT_EQ(alphaAt(*pair.two, pair.two->pixelWidth() / 2, pair.two->pixelHeight() / 2), 255);
  }
}

TEST(ArtImages, PaperStyleIconsFollowThePaperProportions) {
  // Card size = icon less 2 points each side and 3 below for the shadow.
  struct Case {
    const char* name;
    double ratio;  // height / width
  } const cases[] = {
      {"format_ms.png", 1.0},       {"format_mp34.png", 4.0 / 3}, {"format_ml43.png", 0.75},
      {"format_mp.png", 1.5},       {"format_ml.png", 2.0 / 3},   {"format_whl.png", 0.4},
      {"format_wvl.png", 2.5},      {"format_wh.png", 0.5},       {"format_wv.png", 2.0},
      {"format_ipad.png", 4.0 / 3}, {"format_4g.png", 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const gfx::ImagePtr icon = gfx::bundleImage(builtBundle(), c.name, 1);
    ASSERT_TRUE(icon);
    const double width = icon->size().width - 4, height = icon->size().height - 5;
    EXPECT_NEAR(height / width, c.ratio, 0.06);
  }
}

TEST(ArtImages, BothSelectionHandlesResolveAtBothScales) {
  // The close handle is centred on the item's corner (drawn 17 points up and left of it); the rotate
  // handle is drawn 14 left of and 20 above the other corner and covers its 40-point touch box.
  const std::pair<const char*, gfx::Size> cases[] = {{quilt::kHandleImageNames[0], {34, 34}},
                                                     {quilt::kHandleImageNames[1], {40, 40}}};
  for (const auto& [name, size] : cases) {
    SCOPED_TRACE(name);
    const Pair pair = loadBoth(name);
    expectRetinaPair(pair);
    if (!pair.one) continue;
    EXPECT_EQ(pair.one->size(), size);
    EXPECT_EQ(alphaAt(*pair.two, 0, 0), 0);
  }
}

}  // namespace
