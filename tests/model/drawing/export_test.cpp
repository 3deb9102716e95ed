// Exports as the editor renders them, at the sizes the settings offer: sharp patterns, turned pinking
// corners and balloon text at every edge, reference captures of one page per photo type, and two exports
// rendered at once.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "foundation/enum_names.h"
#include "foundation/enum_values.h"
#include "model/page.h"
#include "model/page_pattern.h"
#include "model/template/template_catalogue.h"
#include "platform/graphics/image_ops.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/model/balloon/drawing_test_support.h"
#include "tests/model/drawing/drawing_test_support.h"

namespace quilt {
namespace {

using testing::fillWithPhotos;
using testing::halvesTemplate;
using testing::pageOf;

// The largest edge the save size settings offer.
constexpr int kLargestExportEdge = 3264;

class ExportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { buildTemplateCatalogue(); }
  static void TearDownTestSuite() { releaseTemplateCatalogue(); }
};

// The page rectangle an export is drawn from, and the export's pixels per page point each way.
struct ExportGeometry {
  gfx::Size page;
  double sx, sy;
};
ExportGeometry geometryOf(const Page& page, const gfx::Image& image) {
  const gfx::Size size =
      page.calcPageRectWithInset(gfx::Rect({0, 0}, page.canvasSize()), {10, 10, 10, 10}).size;
  return {size, image.pixelWidth() / size.width, image.pixelHeight() / size.height};
}

// The export's pixels under a rectangle of page points.
gfx::ImagePtr cropOf(const gfx::Image& image, const ExportGeometry& g, const gfx::Rect& points) {
  return gfx::croppedImage(
      image, {points.minX() * g.sx, points.minY() * g.sy, points.width() * g.sx, points.height() * g.sy});
}

// Mean squared step between neighbouring pixels across and down, over every colour channel: blurring
// spreads each edge over more pixels and lowers it.
double sharpness(const gfx::Image& image) {
  cairo_surface_t* s = pixel_compare_detail::argbCopy(image.surface());
  const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
  double sum = 0;
  long count = 0;
  for (int y = 0; y + 1 < height; ++y)
    for (int x = 0; x + 1 < width; ++x) {
      const uint32_t p = pixel_compare_detail::pixelAt(s, x, y);
      for (const uint32_t q :
           {pixel_compare_detail::pixelAt(s, x + 1, y), pixel_compare_detail::pixelAt(s, x, y + 1)})
        for (int shift : {0, 8, 16}) {
          const double step = static_cast<double>(p >> shift & 0xFF) - static_cast<double>(q >> shift & 0xFF);
          sum += step * step;
          ++count;
        }
    }
  cairo_surface_destroy(s);
  return count ? sum / static_cast<double>(count) : 0;
}

// Mean difference per channel between two images of the same size.
double meanDifference(const gfx::Image& a, const gfx::Image& b) {
  cairo_surface_t* sa = pixel_compare_detail::argbCopy(a.surface());
  cairo_surface_t* sb = pixel_compare_detail::argbCopy(b.surface());
  const int width = std::min(cairo_image_surface_get_width(sa), cairo_image_surface_get_width(sb));
  const int height = std::min(cairo_image_surface_get_height(sa), cairo_image_surface_get_height(sb));
  double sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      sum += pixel_compare_detail::channelDifference(pixel_compare_detail::pixelAt(sa, x, y),
                                                     pixel_compare_detail::pixelAt(sb, x, y));
  cairo_surface_destroy(sa);
  cairo_surface_destroy(sb);
  return sum / (static_cast<double>(width) * height);
}

TEST_F(ExportTest, PatternsAreAsSharpAsTheirTilesAtEveryEdge) {
  for (const char* name : {"PATT/Square/001.pat", "PATT/Plaid/a02.png", "PAT/Star/02.pat"}) {
    const gfx::ImagePtr tile = loadFramePatternTile(name);
    ASSERT_TRUE(tile) << name;
    for (int edge : {1024, 2048, kLargestExportEdge}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(edge));
      // The whole page is frame: every cell hidden under it.
      auto page = pageOf(halvesTemplate());
      for (const auto& section : page->sections()) section->setHideType(HideType::HiddenFromFrame);
      ASSERT_TRUE(page->setPattern(std::string(name)));
      const gfx::ImagePtr image = page->makeImageWithEdgeSize(edge, nullptr, false);
      ASSERT_TRUE(image);
      const ExportGeometry g = geometryOf(*page, *image);
      // One tile's worth of the middle of the page, and the tile reduced to the same pixels on its own.
      const gfx::Rect middle(g.page.width / 2 - 64, g.page.height / 2 - 64, 128, 128);
      const gfx::ImagePtr drawn = cropOf(*image, g, middle);
      const gfx::ImagePtr reduced = gfx::scaledImage(*tile, drawn->pixelWidth(), drawn->pixelHeight());
      ASSERT_TRUE(drawn && reduced);
      EXPECT_GT(sharpness(*drawn), 0.6 * sharpness(*reduced));
      // The tile still repeats every 128 points.
      const gfx::Rect left(20, 100, 100, 100);
      EXPECT_LT(meanDifference(*cropOf(*image, g, left), *cropOf(*image, g, left.offsetBy(128, 0))), 6);
    }
  }
}

// One page of each photo type as the captures show it: photos, a pinking edge, a pattern and a balloon
// near the bottom-right corner.
struct CapturePage {
  FramePinking pinking;
  const char* pattern;
  BalloonBodyType balloonType;
  const char* text;
};
const EnumArray<PhotoType, CapturePage> kCapturePages = {
    CapturePage{FramePinking::Grecian, "PATT/Dots/05.pat", BalloonBodyType::Speech, "Summer at the lake!"},
    CapturePage{FramePinking::Wave, "PATT/Star/03.pat", BalloonBodyType::Shout, "Ideas"},
    CapturePage{FramePinking::Cloud, "PATT/Plaid/a02.png", BalloonBodyType::Thought, "Hello there, friend"},
    CapturePage{FramePinking::Zipper, "PATT/Square/002.pat", BalloonBodyType::Speech, "Summer at the lake!"},
    CapturePage{FramePinking::Roman, "PATT/Heart/03.pat", BalloonBodyType::Exclaim, "Ideas"},
    CapturePage{FramePinking::Pillow, "PAT/Notes/01.pat", BalloonBodyType::Text, "Summer at the lake!"},
    CapturePage{FramePinking::LongWave, "PATT/Lines/19.pat", BalloonBodyType::Whisper, "Hello there, friend"},
    CapturePage{FramePinking::DragonBack, "PATT/Floral/06.pat", BalloonBodyType::Speech, "Ideas"},
};
const gfx::Rect kBalloonBody(190, 200, 80, 60);

std::shared_ptr<Page> capturePage(PhotoType photoType) {
  const CapturePage& c = kCapturePages[photoType];
  auto tmpl = makeTemplateForPhotoType(photoType, PaperType::Square, WallpaperSubType::IPad, 3, 0);
  if (!tmpl) return nullptr;
  auto page = pageOf(*tmpl, photoType);
  fillWithPhotos(*page);
  page->setFramePinking(c.pinking);
  if (!page->setPattern(std::string(c.pattern))) return nullptr;
  if (photoType == PhotoType::PIP) page->setFrameShadow(ShadowType::Side);
  auto item = makeStyledItem(c.balloonType, kBalloonBody);
  item->setText(std::string(c.text));
  item->updateText();
  page->items().push_back(item);
  return page;
}

class ExportCaptures : public ExportTest, public ::testing::WithParamInterface<PhotoType> {};

TEST_P(ExportCaptures, OnePagePerPhotoTypeAt1024AndAtTheLargestEdge) {
  const PhotoType photoType = GetParam();
  auto page = capturePage(photoType);
  ASSERT_TRUE(page);
  for (int edge : {1024, kLargestExportEdge}) {
    SCOPED_TRACE(edge);
    const gfx::ImagePtr image = page->makeImageWithEdgeSize(edge, nullptr, false);
    ASSERT_TRUE(image);
    const ExportGeometry g = geometryOf(*page, *image);
    // The bottom-right corner, whose pinking motif is turned twice, and the balloon with its text.
    const gfx::ImagePtr corner = cropOf(*image, g, {g.page.width - 36, g.page.height - 36, 36, 36});
    const gfx::ImagePtr balloon = cropOf(*image, g, kBalloonBody.insetBy(-6, -6));
    const std::string name = "model/exports/" + std::string(enumName(photoType)) + "_" + std::to_string(edge);
    // Tolerant: text rasterisation varies a little between font versions.
    EXPECT_TRUE(matchesFixture(testing::contactSheet({corner, balloon}, 2), name, 8, 0.01));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPhotoType, ExportCaptures, ::testing::ValuesIn(allEnumValues<PhotoType>()),
                         [](const ::testing::TestParamInfo<PhotoType>& info) {
                           return std::string(enumName(info.param));
                         });

TEST_F(ExportTest, TwoExportsAtOnceMatchOneAtATime) {
  // Two exports rendered on two threads at once (fonts, text layout, patterns, photos), each from its
  // own copy of its page, come out as when rendered one after the other.
  auto first = capturePage(PhotoType::Multi), second = capturePage(PhotoType::Wide);
  ASSERT_TRUE(first && second);
  const gfx::ImagePtr alone[2] = {
      Page::pageWithPage(*first, {320, 393})->makeImageWithEdgeSize(700, nullptr, false),
      Page::pageWithPage(*second, {320, 393})->makeImageWithEdgeSize(700, nullptr, true)};
  const std::shared_ptr<Page> copies[2] = {Page::pageWithPage(*first, {320, 393}),
                                           Page::pageWithPage(*second, {320, 393})};
  gfx::ImagePtr together[2];
  std::latch start(2);
  std::thread a([&] {
    start.arrive_and_wait();
    together[0] = copies[0]->makeImageWithEdgeSize(700, nullptr, false);
  });
  std::thread b([&] {
    start.arrive_and_wait();
    together[1] = copies[1]->makeImageWithEdgeSize(700, nullptr, true);
  });
  a.join();
  b.join();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(alone[i] && together[i]);
    EXPECT_TRUE(samePixels(*alone[i], *together[i])) << "export " << i;
  }
}

}  // namespace
}  // namespace quilt
