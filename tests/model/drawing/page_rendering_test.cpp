#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <thread>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/core/files.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/pixel_formats.h"
#include "tests/foundation/enum_test_support.h"
#include "tests/model/drawing/drawing_test_support.h"

namespace quilt {
namespace {

using testing::fillWithPhotos;
using testing::halvesTemplate;
using testing::pageOf;
using testing::pixelAt;
using testing::Rgba;

// The largest channel difference between two images of the same size; 256 when the sizes differ.
int largestDifference(const gfx::ImagePtr& a, const gfx::ImagePtr& b) {
  const gfx::PixelBuffer pa = gfx::readPixels(*a, gfx::PixelFormat::PremultipliedRGBA);
  const gfx::PixelBuffer pb = gfx::readPixels(*b, gfx::PixelFormat::PremultipliedRGBA);
  if (pa.width != pb.width || pa.height != pb.height) return 256;
  int largest = 0;
  for (size_t i = 0; i < pa.bytes.size(); ++i)
    largest = std::max(largest, std::abs(pa.bytes[i] - pb.bytes[i]));
  return largest;
}

// The share of pixels of two images of one size with a channel more than `tolerance` apart.
double shareOfDifferingPixels(const gfx::ImagePtr& a, const gfx::ImagePtr& b, int tolerance) {
  const gfx::PixelBuffer pa = gfx::readPixels(*a, gfx::PixelFormat::PremultipliedRGBA);
  const gfx::PixelBuffer pb = gfx::readPixels(*b, gfx::PixelFormat::PremultipliedRGBA);
  if (pa.width != pb.width || pa.height != pb.height || pa.bytes.empty()) return 1;
  size_t differing = 0;
  for (size_t i = 0; i < pa.bytes.size(); i += 4)
    for (size_t c = 0; c < 4; ++c)
      if (std::abs(pa.bytes[i + c] - pb.bytes[i + c]) > tolerance) {
        ++differing;
        break;
      }
  return static_cast<double>(differing) / static_cast<double>(pa.bytes.size() / 4);
}

gfx::ImagePtr solidPhoto(int width, int height, gfx::Color colour) {
  gfx::ImageContext photo({static_cast<double>(width), static_cast<double>(height)}, 1, true);
  photo.context().setFillColor(colour);
  photo.context().fillRect({0, 0, static_cast<double>(width), static_cast<double>(height)});
  return photo.makeImage();
}

class PageRenderingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "page-rendering-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string writePhoto(const std::string& name, const gfx::ImagePtr& image) {
    auto png = gfx::encodePNG(*image);
    EXPECT_TRUE(png.has_value());
    const std::string path = (folder_ / name).string();
    EXPECT_TRUE(core::writeFileAtomically(path, *png));
    return path;
  }
  std::filesystem::path folder_;
};

TEST(PageRendering, OutputSizeFollowsThePaperRatio) {
  struct Case {
    float ratio;
    int edge;
    gfx::Size expected;
  } cases[] = {
      {1.5f, 1024, {682, 1024}}, {0.75f, 1024, {1024, 768}}, {1.0f, 1024, {1024, 1024}}, {1.5f, 3, {2, 3}}};
  for (const Case& c : cases) {
    auto page = pageOf(halvesTemplate(c.ratio));
    const gfx::ImagePtr image = page->makeImageWithEdgeSize(c.edge, nullptr, false);
    ASSERT_TRUE(image) << c.ratio;
    EXPECT_EQ(image->size(), c.expected) << "ratio " << c.ratio << " edge " << c.edge;
  }
  auto page = pageOf(halvesTemplate());
  EXPECT_FALSE(page->makeImageWithEdgeSize(0, nullptr, false));
  EXPECT_FALSE(page->makeImageWithEdgeSize(-5, nullptr, true));
}

TEST(PageRendering, RenderingsLeaveNoOutlineCachesBehind) {
  auto page = pageOf(halvesTemplate());
  page->updatePinkingPathByScalePageSize(1, {300, 300});
  ASSERT_TRUE(page->makeImageWithEdgeSize(200, nullptr, false));
  EXPECT_FALSE(page->pinkingRef());
  EXPECT_FALSE(page->frameRef());
}

TEST(PageRendering, PngKeepsTheOutsideTransparentOtherwiseTheBackgroundFillsIt) {
  auto page = pageOf(halvesTemplate());
  page->setBgColor(gfx::Color{0, 1, 0, 1});
  page->setFramePinking(FramePinking::Grecian);
  const Rgba png = pixelAt(page->makeImageWithEdgeSize(300, nullptr, true), 0, 0);
  const Rgba jpeg = pixelAt(page->makeImageWithEdgeSize(300, nullptr, false), 0, 0);
  EXPECT_EQ(png[3], 0);
  EXPECT_EQ(jpeg, (Rgba{0, 255, 0, 255}));
}

TEST(PageRendering, SquareImageCentresATallPageBetweenBackgroundBands) {
  auto page = pageOf(halvesTemplate(4.0f / 3.0f));
  page->setBgColor(gfx::Color{0, 0, 1, 1});
  fillWithPhotos(*page);
  const gfx::ImagePtr square = page->makeInstagramWithSize({612, 612}, nullptr);
  ASSERT_TRUE(square);
  EXPECT_EQ(square->size(), (gfx::Size{612, 612}));
  for (int x : {3, 608}) EXPECT_EQ(pixelAt(square, x, 306), (Rgba{0, 0, 255, 255})) << x;
  EXPECT_NE(pixelAt(square, 306, 306), (Rgba{0, 0, 255, 255}));
  EXPECT_NE(pixelAt(square, 306, 3), (Rgba{0, 0, 255, 255})) << "the page reaches the top";
}

TEST(PageRendering, CardFrameCoversTheWholeCard) {
  auto page = pageOf(halvesTemplate(4.0f / 3.0f));
  page->setBgColor(gfx::Color{0, 0, 1, 1});
  page->setFrameColor(gfx::Color{1, 0, 0, 1});
  fillWithPhotos(*page);
  const gfx::ImagePtr card = page->makePoastcardWithSize({400, 300}, nullptr);
  ASSERT_TRUE(card);
  EXPECT_EQ(pixelAt(card, 3, 150), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(card, 396, 3), (Rgba{255, 0, 0, 255}));
}

TEST_F(PageRenderingFiles, ExportsReloadPhotosFromTheirFilesAndFallBackToTheInMemoryPhoto) {
  auto page = pageOf(halvesTemplate());
  page->setOutFrameThickness(0);
  for (int i = 0; i < 2; ++i) {
    page->sections()[i]->changeImage(solidPhoto(60, 40, gfx::Color{1, 0, 0, 1}));
    page->sections()[i]->setImageIndex(i);
  }
  const PhotoPaths paths = {writePhoto("green.png", solidPhoto(900, 600, gfx::Color{0, 1, 0, 1})),
                            (folder_ / "gone.png").string()};
  const gfx::ImagePtr image = page->makeImageWithEdgeSize(400, &paths, false);
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelAt(image, 100, 200), (Rgba{0, 255, 0, 255})) << "from the file";
  EXPECT_EQ(pixelAt(image, 300, 200), (Rgba{255, 0, 0, 255})) << "the file has gone: the in-memory photo";

  // A list that names no file for any cell draws what a rendering without a list draws.
  const PhotoPaths none;
  EXPECT_LE(largestDifference(page->makeImageWithEdgeSize(300, &none, false),
                              page->makeImageWithEdgeSize(300, nullptr, false)),
            0);
}

TEST_F(PageRenderingFiles, ReloadedPhotosTakeTheCellsEffect) {
  auto page = pageOf(halvesTemplate());
  page->sections()[0]->changeImage(solidPhoto(60, 40, gfx::Color{0.2, 0.6, 0.9, 1}));
  page->sections()[0]->setImageIndex(0);
  page->sections()[0]->loadEffectWithSubEffect(PhotoEffect::BW2, 0);
  const PhotoPaths paths = {writePhoto("photo.png", solidPhoto(300, 200, gfx::Color{0.2, 0.6, 0.9, 1}))};
  const Rgba fromFile = pixelAt(page->makeImageWithEdgeSize(200, &paths, false), 50, 100);
  const Rgba inMemory = pixelAt(page->makeImageWithEdgeSize(200, nullptr, false), 50, 100);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(fromFile[c], inMemory[c], 6) << c;
}

// Thirty and more cells reload their photos at once (on every processor): each cell draws its own photo, the
// cell whose file is gone its in-memory photo and the cells with an effect their filtered photo, as when
// every cell is drawn from memory. (The cells' colours are far apart, so a photo in the wrong cell shows.)
TEST_F(PageRenderingFiles, ThirtyCellsReloadedAtOnceEachDrawTheirOwnPhoto) {
  buildTemplateCatalogue();
  auto grid = makeTemplateForPhotoType(PhotoType::Grid, PaperType::Square, WallpaperSubType::IPad, 30, 0);
  ASSERT_TRUE(grid.has_value());
  auto page = pageOf(*grid, PhotoType::Grid);
  const int cells = static_cast<int>(page->sections().size());
  ASSERT_GE(cells, 30);
  PhotoPaths paths;
  for (int i = 0; i < cells; ++i) {
    const gfx::Color colour =
        gfx::Color::fromRGB255((i * 37) % 256, (i * 91 + 40) % 256, (i * 53 + 90) % 256);
    page->sections()[i]->changeImage(solidPhoto(90, 60, colour));
    page->sections()[i]->setImageIndex(i);
    if (i % 7 == 3) page->sections()[i]->loadEffectWithSubEffect(PhotoEffect::BW2, 0);
    paths.push_back(i == 14 ? (folder_ / "gone.png").string()
                            : writePhoto(std::to_string(i) + ".png", solidPhoto(900, 600, colour)));
  }
  const gfx::ImagePtr fromFiles = page->makeImageWithEdgeSize(1024, &paths, false);
  const gfx::ImagePtr fromMemory = page->makeImageWithEdgeSize(1024, nullptr, false);
  ASSERT_TRUE(fromFiles && fromMemory);
  // Only the cells' edges may differ a little, where photos of other sizes are resampled.
  EXPECT_LT(shareOfDifferingPixels(fromFiles, fromMemory, 6), 0.01);
  releaseTemplateCatalogue();
}

TEST(PageRendering, TwoPagesRenderOnTwoThreadsAtOnce) {
  auto makePage = [](FramePinking pinking, FrameCorner corner) {
    auto page = pageOf(halvesTemplate());
    fillWithPhotos(*page);
    page->setFramePinking(pinking);
    page->setFrameCorner(corner);
    page->sections()[1]->setOverlayTypeWithColor(CellOverlay::Vignette, gfx::Color::black());
    return page;
  };
  auto first = makePage(FramePinking::DragonBack, FrameCorner::Round),
       second = makePage(FramePinking::Cloud, FrameCorner::CuttedCell);
  const gfx::ImagePtr firstAlone = first->makeImageWithEdgeSize(240, nullptr, false);
  const gfx::ImagePtr secondAlone = second->makeImageWithEdgeSize(240, nullptr, false);
  std::vector<gfx::ImagePtr> firstRuns(6), secondRuns(6);
  std::thread worker([&] {
    for (auto& image : secondRuns) image = second->makeImageWithEdgeSize(240, nullptr, false);
  });
  for (auto& image : firstRuns) image = first->makeImageWithEdgeSize(240, nullptr, false);
  worker.join();
  for (const auto& image : firstRuns) EXPECT_EQ(largestDifference(image, firstAlone), 0);
  for (const auto& image : secondRuns) EXPECT_EQ(largestDifference(image, secondAlone), 0);
  EXPECT_GT(largestDifference(firstAlone, secondAlone), 0);
}

}  // namespace
}  // namespace quilt
