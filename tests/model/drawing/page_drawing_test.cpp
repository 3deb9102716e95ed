#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/core/files.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/pixel_formats.h"
#include "tests/foundation/enum_test_support.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/model/drawing/drawing_test_support.h"

namespace quilt {
namespace {

using testing::contactSheet;
using testing::fillWithPhotos;
using testing::halvesTemplate;
using testing::insetTemplate;
using testing::pageOf;
using testing::pixelAt;
using testing::Rgba;
using testing::syntheticPhoto;

bool near(const Rgba& a, const Rgba& b, int tolerance = 3) {
  for (int c = 0; c < 4; ++c)
    if (std::abs(a[c] - b[c]) > tolerance) return false;
  return true;
}

std::string text(const Rgba& p) {
  char s[48];
  std::snprintf(s, sizeof s, "(%d, %d, %d, %d)", p[0], p[1], p[2], p[3]);
  return s;
}

// The page drawn on screen (photos, frame, items) into an image of its own size at scale 1.
gfx::ImagePtr drawOnScreen(Page& page, gfx::Size size) {
  gfx::ImageContext bitmap(size, 1);
  page.drawImagePageSize(bitmap.context(), size);
  page.drawFramePageSizeForExport(bitmap.context(), size, false);
  page.drawBalloonPageSizeSelectionForExport(bitmap.context(), size, -1, false);
  return bitmap.makeImage();
}

class PageDrawingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { buildTemplateCatalogue(); }
  static void TearDownTestSuite() { releaseTemplateCatalogue(); }
};

TEST_F(PageDrawingTest, EveryPhotoTypeWithPhotos) {
  std::vector<gfx::ImagePtr> renderings;
  for (PhotoType type : allEnumValues<PhotoType>()) {
    auto tmpl = makeTemplateForPhotoType(type, PaperType::Square, WallpaperSubType::IPad, 3, 0);
    ASSERT_TRUE(tmpl.has_value()) << "photo type " << type;
    auto page = pageOf(*tmpl, type);
    fillWithPhotos(*page);
    page->sections()[0]->setOverlayTypeWithColor(CellOverlay::Vignette, gfx::Color::black());
    renderings.push_back(page->makeImageWithEdgeSize(160, nullptr, false));
    ASSERT_TRUE(renderings.back()) << "photo type " << type;
  }
  EXPECT_TRUE(matchesFixture(contactSheet(renderings, 4), "model/drawing/photo_types"));
}

TEST_F(PageDrawingTest, EveryPinkingStyle) {
  std::vector<gfx::ImagePtr> renderings;
  for (FramePinking style : allEnumValues<FramePinking>()) {
    if (style == FramePinking::None) continue;
    auto page = pageOf(halvesTemplate());
    fillWithPhotos(*page);
    page->setFramePinking(style);
    page->setFrameColor(gfx::Color::fromRGB255(200, 60, 80));
    renderings.push_back(page->makeImageWithEdgeSize(150, nullptr, false));
  }
  EXPECT_TRUE(matchesFixture(contactSheet(renderings, 4), "model/drawing/pinking_styles"));
}

TEST_F(PageDrawingTest, CornerStylesAndBorders) {
  std::vector<gfx::ImagePtr> renderings;
  for (FrameCorner corner : allEnumValues<FrameCorner>()) {
    auto page = pageOf(halvesTemplate());
    fillWithPhotos(*page);
    page->setFrameCorner(corner);
    page->setInFrameThickness(3);
    page->setOutFrameThickness(8);
    page->setBottomFrameThickness(enumIndex(corner) * 6);
    page->setFrameColor(gfx::Color::fromRGB255(40, 90, 160));
    renderings.push_back(drawOnScreen(*page, {150, 150}));
  }
  EXPECT_TRUE(matchesFixture(contactSheet(renderings, 5), "model/drawing/corners_borders"));
}

TEST_F(PageDrawingTest, EveryShadowOfInsetPhotos) {
  std::vector<gfx::ImagePtr> renderings;
  for (ShadowType shadow : allEnumValues<ShadowType>()) {
    auto page = pageOf(insetTemplate(), PhotoType::PIP);
    fillWithPhotos(*page);
    page->setFrameShadow(shadow);
    renderings.push_back(page->makeImageWithEdgeSize(160, nullptr, false));
  }
  EXPECT_TRUE(matchesFixture(contactSheet(renderings, 4), "model/drawing/shadows"));
}

gfx::ImagePtr checkerTile() {
  gfx::ImageContext tile({12, 12}, 1);
  tile.context().setFillColor(gfx::Color::fromRGB255(250, 220, 120));
  tile.context().fillRect({0, 0, 12, 12});
  tile.context().setFillColor(gfx::Color::fromRGB255(120, 170, 90));
  tile.context().fillRect({0, 0, 6, 6});
  tile.context().fillRect({6, 6, 6, 6});
  return tile.makeImage();
}

TEST_F(PageDrawingTest, PatternFillsTheFrame) {
  auto page = pageOf(halvesTemplate());
  fillWithPhotos(*page);
  page->setPatternImage(checkerTile());
  page->setOutFrameThickness(14);
  page->setFramePinking(FramePinking::Wave);
  const gfx::ImagePtr image = page->makeImageWithEdgeSize(200, nullptr, false);
  EXPECT_TRUE(matchesFixture(image, "model/drawing/pattern_frame"));
  // The tiles keep to the page's origin: two frame points a tile apart show the same colour.
  const gfx::ImagePtr screen = drawOnScreen(*page, {200, 200});
  EXPECT_TRUE(near(pixelAt(screen, 14, 30), pixelAt(screen, 14, 42)));
  EXPECT_FALSE(near(pixelAt(screen, 14, 30), pixelAt(screen, 14, 36)));
}

TEST_F(PageDrawingTest, InstantPageWithItsTextBox) {
  auto tmpl = makeTemplateForPhotoType(PhotoType::Instant, PaperType::Square, WallpaperSubType::IPad, 1, 0);
  ASSERT_TRUE(tmpl.has_value());
  auto page = pageOf(*tmpl, PhotoType::Instant);
  page->setBottomFrameThickness(60);
  fillWithPhotos(*page, 160, 160);
  auto item = Balloon::create(BalloonBodyType::Text, false);
  const gfx::Rect textArea = page->getInstantTextRect(
      page->calcPageRectWithInset(gfx::Rect({0, 0}, page->canvasSize()), {10, 10, 10, 10}).size);
  item->setBodyRect(textArea);
  item->setText(std::string("Summer"));
  item->setTextColor(gfx::Color::black());
  item->setBodyColor(gfx::Color::clear());
  item->setEdgeColor(gfx::Color::black());
  item->setAlpha(1);
  item->updateText();
  page->items().push_back(item);
  const gfx::ImagePtr image = page->makeImageWithEdgeSize(300, nullptr, false);
  // Tolerant: text rasterisation varies a little between font versions.
  EXPECT_TRUE(matchesFixture(image, "model/drawing/instant_text", 8, 0.01));
}

TEST_F(PageDrawingTest, HideModesDecideBetweenCellColourAndFrame) {
  struct Case {
    HideType hideType;
    Rgba expected;
  } cases[] = {{HideType::Hidden, {0, 0, 255, 255}}, {HideType::HiddenFromFrame, {255, 0, 0, 255}}};
  for (const Case& c : cases) {
    auto page = pageOf(halvesTemplate());
    fillWithPhotos(*page);
    page->setFrameColor(gfx::Color{1, 0, 0, 1});
    page->sections()[1]->setCellColor(gfx::Color{0, 0, 1, 1});
    page->sections()[1]->setHideType(c.hideType);
    const Rgba got = pixelAt(drawOnScreen(*page, {200, 200}), 150, 100);
    EXPECT_TRUE(near(got, c.expected)) << "hide type " << c.hideType << ": " << text(got);
  }
}

TEST_F(PageDrawingTest, TheEdgeGlowShowsOnScreenAndInExportsWithPinkingOnly) {
  struct Case {
    bool forExport;
    FramePinking pinking;
    bool glow;
  } cases[] = {{false, FramePinking::None, true},
               {true, FramePinking::None, false},
               {true, FramePinking::Grecian, true}};
  for (const Case& c : cases) {
    auto page = pageOf(halvesTemplate());
    page->setFramePinking(c.pinking);
    gfx::ImageContext bitmap({120, 120}, 1);
    bitmap.context().translate(10, 10);
    page->drawFramePageSizeForExport(bitmap.context(), {100, 100}, c.forExport);
    // Pixels clearly outside the page outline (their neighbours too) that got some colour.
    const gfx::ImagePtr image = bitmap.makeImage();
    const gfx::PixelBuffer pixels = gfx::readPixels(*image, gfx::PixelFormat::PremultipliedRGBA);
    const gfx::Path& outline = *page->pinkingRef();
    int glowing = 0;
    for (int y = 1; y < 119; ++y)
      for (int x = 1; x < 119; ++x) {
        const gfx::Point centre{x + 0.5 - 10, y + 0.5 - 10};
        bool clear = true;
        for (gfx::Point d : {gfx::Point{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          if (outline.contains({centre.x + d.x, centre.y + d.y})) clear = false;
        if (clear && pixels.bytes[pixels.rowBytes() * y + 4 * x + 3] > 10) ++glowing;
      }
    EXPECT_EQ(glowing > 0, c.glow) << "export " << c.forExport << " pinking " << c.pinking;
  }
}

TEST_F(PageDrawingTest, CellsAreDrawnInOrderWithTheTransformAboutThePhotoCentre) {
  auto page = pageOf(halvesTemplate());
  page->setOutFrameThickness(0);
  page->setInFrameThickness(0);
  // Left half red on the left, blue on the right; mirrored, the left of the cell shows blue.
  gfx::ImageContext photo({100, 100}, 1);
  photo.context().setFillColor(gfx::Color{1, 0, 0, 1});
  photo.context().fillRect({0, 0, 50, 100});
  photo.context().setFillColor(gfx::Color{0, 0, 1, 1});
  photo.context().fillRect({50, 0, 50, 100});
  page->sections()[0]->changeImage(photo.makeImage());
  page->sections()[0]->setTransform(gfx::AffineTransform::identity());
  EXPECT_TRUE(near(pixelAt(drawOnScreen(*page, {200, 200}), 10, 100), {255, 0, 0, 255}));
  page->sections()[0]->setTransform(gfx::AffineTransform::scaling(-1, 1));
  EXPECT_TRUE(near(pixelAt(drawOnScreen(*page, {200, 200}), 10, 100), {0, 0, 255, 255}));
}

TEST_F(PageDrawingTest, SelectionOutlinesACellAndNothingForNoCell) {
  auto page = pageOf(halvesTemplate());
  gfx::ImageContext none({200, 200}, 1);
  page->drawSelectionPageSizeSectionMoving(none.context(), {200, 200}, -1, false);
  EXPECT_EQ(pixelAt(none.makeImage(), 4, 100), (Rgba{0, 0, 0, 0}));

  for (bool moving : {false, true}) {
    gfx::ImageContext drawn({200, 200}, 1);
    page->drawSelectionPageSizeSectionMoving(drawn.context(), {200, 200}, 0, moving);
    const Rgba edge = pixelAt(drawn.makeImage(), 4, 100);  // on the left cell's left edge
    EXPECT_NEAR(edge[3], moving ? 128 : 255, 2);
    EXPECT_EQ(edge[1], 0);
    EXPECT_NEAR(edge[0], edge[3], 1);
  }
}

}  // namespace
}  // namespace quilt
