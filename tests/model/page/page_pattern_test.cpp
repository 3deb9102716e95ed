// Frame pattern tiles: their size on the page, the pixels they carry, and the copies drawing makes of
// them for the resolution it draws at.
#include "model/page_pattern.h"

#include <gtest/gtest.h>

#include <cmath>

#include "page_test_support.h"

namespace quilt {
namespace {

using testing::solidImage;

// The largest edge the save size settings offer, and the width of the page it is rendered from (the
// canvas less 10 points on either side): the most pixels per point an export draws.
constexpr double kLargestExportEdge = 3264;
constexpr double kPageWidth = 300;

TEST(PagePattern, BundleTilesRepeatEvery128PointsWithThePixelsOfTheLargestExport) {
  for (const char* name : {"PATT/Dots/01.pat", "PAT/Paper/01.pat", "PATT/Plaid/a28.png"}) {
    SCOPED_TRACE(name);
    auto page = Page::initWithTemplate(std::make_shared<QMTemplate>(), PhotoType::Multi);
    ASSERT_TRUE(page->setPattern(std::string(name)));
    const gfx::ImagePtr& tile = page->patternImage();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->size(), (gfx::Size{kFramePatternPoints, kFramePatternPoints}));
    EXPECT_GE(tile->scale(), kLargestExportEdge / kPageWidth);
  }
}

TEST(PagePattern, AnyImageBecomesATileOf128Points) {
  const gfx::ImagePtr tile = framePatternTile(solidImage(96, 48));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->size(), (gfx::Size{128, 64}));
  EXPECT_EQ(tile->pixelWidth(), 96);
  EXPECT_FALSE(framePatternTile(nullptr));
  EXPECT_FALSE(framePatternTile(solidImage(0, 0)));
}

TEST(PagePattern, DrawingUsesACopyAtItsOwnResolution) {
  const gfx::ImagePtr large = framePatternTile(solidImage(1408, 1408));
  const gfx::ImagePtr small = framePatternTile(solidImage(128, 128));
  struct Case {
    const char* what;
    gfx::ImagePtr tile;
    double pixelsPerPoint;
    int pixels;  // of the tile drawn with
    bool same;   // the tile itself
  };
  const Case cases[] = {
      {"a 2x screen", large, 2, 256, false},
      {"a 1024 export", large, 1024 / kPageWidth, 437, false},
      {"the largest export", large, kLargestExportEdge / kPageWidth, 1408, true},
      {"beyond the tile's pixels", large, 20, 1408, true},
      {"a tile with no pixels to spare", small, 2, 128, true},
      {"no resolution", large, std::nan(""), 1408, true},
      {"a resolution of 0", large, 0, 1408, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TiledPattern pattern(c.tile);
    const gfx::ImagePtr drawn = pattern.tileForResolution(c.pixelsPerPoint);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->pixelWidth(), c.pixels);
    EXPECT_EQ(drawn->size(), c.tile->size()) << "the copy covers the same points";
    EXPECT_EQ(drawn == c.tile, c.same);
    EXPECT_EQ(pattern.tileForResolution(c.pixelsPerPoint), drawn) << "made once per resolution";
  }
}

}  // namespace
}  // namespace quilt
