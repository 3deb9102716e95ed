#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "model/template/template_factory.h"
#include "model/texture/cell_texture_cache.h"
#include "model/texture/texel_preparation.h"
#include "platform/gl/gles.h"
#include "platform/gl/surface.h"
#include "platform/graphics/pixel_formats.h"
#include "tests/foundation/enum_test_support.h"
#include "tests/model/drawing/drawing_test_support.h"

namespace quilt {
namespace {

using testing::fillWithPhotos;
using testing::halvesTemplate;
using testing::insetTemplate;
using testing::pageOf;

constexpr gfx::Size kPageSize{300, 300};

TEST(PageHitTests, CellsAreTestedFromTheTopDownWithoutGaps) {
  auto pip = pageOf(insetTemplate(), PhotoType::PIP);
  auto halves = pageOf(halvesTemplate());
  halves->setInFrameThickness(5);
  struct Case {
    Page* page;
    gfx::Point point;
    int expected;
  } cases[] = {
      {pip.get(), {75, 75}, 1},         // inset cells lie above the background cell
      {pip.get(), {200, 200}, 2},       //
      {pip.get(), {150, 40}, 0},        // the background cell around them
      {pip.get(), {-5, 10}, -1},        // off the page
      {pip.get(), {150, 298}, -1},      // in the outer frame
      {halves.get(), {149.5, 150}, 0},  // in the gap, left of the split
      {halves.get(), {150.5, 150}, 1},  // in the gap, right of the split
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.page->testPointInSectionPageSize(c.point, kPageSize), c.expected)
        << "(" << c.point.x << ", " << c.point.y << ")";
}

// A template with handles from the template factory.
std::shared_ptr<QMTemplate> draggableTemplate() {
  for (int number = 61; number < 196; ++number) {
    auto tmpl = makeTemplateWithNumber(number, PaperType::Square);
    if (tmpl && !(*tmpl)->handles().empty()) {
      (*tmpl)->setNumPhoto(static_cast<int>((*tmpl)->sections().size()));
      (*tmpl)->setPaperRatio(1);
      return *tmpl;
    }
  }
  return nullptr;
}

TEST(PageHitTests, HandlesAreHitInsideTheirBoxes) {
  auto tmpl = draggableTemplate();
  ASSERT_TRUE(tmpl);
  auto page = pageOf(tmpl);
  const gfx::Rect area = page->calcImageRect(gfx::Rect({0, 0}, kPageSize));
  const int index = tmpl->handleIndexes().front();
  const gfx::Point unit = tmpl->vertexs()[static_cast<size_t>(index)].position();
  const gfx::Point at{area.origin.x + unit.x * area.size.width, area.origin.y + unit.y * area.size.height};
  struct Case {
    gfx::Point offset;
    bool hit;
  } cases[] = {
      {{0, 0}, true}, {{-13, -13}, true}, {{11.9, 11.9}, true}, {{12.5, 0}, false}, {{0, -13.5}, false}};
  for (const Case& c : cases) {
    const int got = page->testHandlePageSize({at.x + c.offset.x, at.y + c.offset.y}, kPageSize);
    if (c.hit)
      EXPECT_EQ(got, index) << c.offset.x << ", " << c.offset.y;
    else
      EXPECT_NE(got, index) << c.offset.x << ", " << c.offset.y;
  }
  EXPECT_EQ(pageOf(halvesTemplate())->testHandlePageSize(at, kPageSize), -1) << "a template without handles";
}

std::shared_ptr<Balloon> itemAt(BalloonBodyType type, const gfx::Rect& body) {
  auto item = Balloon::create(type, false);
  item->setBodyRect(body);
  return item;
}

TEST(PageHitTests, ItemBodiesHandlesAndTails) {
  auto balloon = itemAt(BalloonBodyType::Speech, {100, 100, 80, 60});  // a speech balloon: no rotation
  balloon->setTailOffset({-40, 60});
  auto sticker = itemAt(BalloonBodyType{20}, {100, 100, 80, 60});  // stickers rotate
  ASSERT_NE(balloon->tailType(), BalloonTailType::None);
  ASSERT_FALSE(balloon->canRotate());
  ASSERT_TRUE(sticker->canRotate());
  struct Case {
    const Balloon* item;
    gfx::Point point;
    bool detail;
    std::optional<ItemHitType> expected;
  } cases[] = {
      {balloon.get(), {140, 130}, true, ItemHitType::Body},
      {balloon.get(), {100, 190}, true, ItemHitType::Tail},  // the body centre plus the tail offset
      {balloon.get(), {186, 94}, true, ItemHitType::TopRight},
      {balloon.get(), {186, 166}, true, ItemHitType::BottomRight},
      {balloon.get(), {94, 166}, true, ItemHitType::BottomLeft},
      {balloon.get(), {94, 94}, true, ItemHitType::TopLeft},
      {balloon.get(), {186, 94}, false, std::nullopt},  // handles only with detail
      {balloon.get(), {100, 190}, false, std::nullopt},
      {balloon.get(), {300, 300}, true, std::nullopt},
      {sticker.get(), {200, 100}, true, ItemHitType::TopRight},  // the larger rotate box
      {sticker.get(), {168, 78}, true, ItemHitType::TopRight},
      {sticker.get(), {100, 190}, true, std::nullopt},  // no tail
  };
  for (const Case& c : cases)
    EXPECT_EQ(Page::testBalloonForPointPageSizeDetail(*c.item, c.point, kPageSize, c.detail), c.expected)
        << "type " << c.item->bodyType() << " at (" << c.point.x << ", " << c.point.y << ")";
}

TEST(PageHitTests, TurnedItemsAreTestedInTheirOwnFrame) {
  auto sticker = itemAt(BalloonBodyType{20}, {100, 100, 80, 60});
  sticker->rotate(M_PI / 2);
  const gfx::Point centre{140, 130};
  auto turned = [&](gfx::Point p) {
    const gfx::Point r =
        gfx::AffineTransform::rotation(M_PI / 2).apply(gfx::Point{p.x - centre.x, p.y - centre.y});
    return gfx::Point{r.x + centre.x, r.y + centre.y};
  };
  EXPECT_EQ(Page::testBalloonForPointPageSizeDetail(*sticker, turned({186, 166}), kPageSize, true),
            ItemHitType::BottomRight);
  EXPECT_EQ(Page::testBalloonForPointPageSizeDetail(*sticker, turned({140, 105}), kPageSize, false),
            ItemHitType::Body);
  // (105, 130) lies inside the body as it would be unturned, but outside the turned body.
  EXPECT_EQ(Page::testBalloonForPointPageSizeDetail(*sticker, {105, 130}, kPageSize, false), std::nullopt);
}

TEST(PageHitTests, TheSelectedItemsHandlesComeBeforeItemsAbove) {
  auto page = pageOf(halvesTemplate());
  page->items().push_back(itemAt(BalloonBodyType::Speech, {100, 100, 80, 60}));
  page->items().push_back(itemAt(BalloonBodyType::Speech,
                                 {170, 80, 60, 60}));  // above, covering the first one's top-right handle
  const gfx::Point handle{186, 94};
  EXPECT_EQ(page->testPointInBalloonPageSizeSelectionDetail(handle, kPageSize, 0, true),
            (ItemHit{0, ItemHitType::TopRight}));
  EXPECT_EQ(page->testPointInBalloonPageSizeSelectionDetail(handle, kPageSize, -1, true),
            (ItemHit{1, ItemHitType::Body}));
  EXPECT_EQ(page->testPointInBalloonPageSizeSelectionDetail({140, 130}, kPageSize, 1, true),
            (ItemHit{0, ItemHitType::Body}));
  EXPECT_FALSE(page->testPointInBalloonPageSizeSelectionDetail({10, 10}, kPageSize, 0, true));
  EXPECT_FALSE(page->testPointInBalloonPageSizeSelectionDetail({10, 10}, kPageSize, 7, true));
}

// ---- OpenGL drawing ----

class PageGLDrawing : public ::testing::Test {
 protected:
  void makeSurface(int width, int height, bool retina) {
    auto made = gl::Surface::create(gl::SurfaceOptions{width, height, retina, std::nullopt});
    ASSERT_TRUE(made.has_value()) << made.error().message;
    surface_ = std::move(*made);
  }
  gfx::ImagePtr glCapture() {
    auto image = surface_->makeImage();
    EXPECT_TRUE(image.has_value());
    return image.value_or(nullptr);
  }
  std::unique_ptr<gl::Surface> surface_;
};

// The share of pixels whose channels differ by more than tolerance.
double differingShare(const gfx::ImagePtr& a, const gfx::ImagePtr& b, int tolerance) {
  const gfx::PixelBuffer pa = gfx::readPixels(*a, gfx::PixelFormat::PremultipliedRGBA);
  const gfx::PixelBuffer pb = gfx::readPixels(*b, gfx::PixelFormat::PremultipliedRGBA);
  if (pa.width != pb.width || pa.height != pb.height) return 1;
  long differing = 0;
  for (size_t i = 0; i < pa.bytes.size(); i += 4) {
    int most = 0;
    for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(pa.bytes[i + c] - pb.bytes[i + c]));
    if (most > tolerance) ++differing;
  }
  return static_cast<double>(differing) / static_cast<double>(pa.width * pa.height);
}

std::shared_ptr<Page> canvasPage() {
  auto page = pageOf(insetTemplate(), PhotoType::PIP);
  fillWithPhotos(*page, 120, 90);
  page->sections()[0]->setOverlayTypeWithColor(CellOverlay::Vignette, gfx::Color{0.1, 0, 0.3, 1});
  page->sections()[1]->setTransform(gfx::AffineTransform::rotation(0.3).scaled(1.4, 1.4));
  page->sections()[2]->setCellColor(gfx::Color{0.9, 0.2, 0.2, 1});
  page->sections()[2]->setHideType(HideType::Hidden);
  return page;
}

TEST_F(PageGLDrawing, GLAndCairoDrawTheSamePicture) {
  for (bool retina : {false, true}) {
    const int scale = retina ? 2 : 1;
    makeSurface(180 * scale, 200 * scale, retina);
    auto page = canvasPage();
    const gfx::Rect pageRect(10, 15, 160, 160);
    EXPECT_TRUE(page->glDrawImageForPageRect(surface_->renderer(), pageRect).empty());
    const gfx::ImagePtr gl = glCapture();

    gfx::ImageContext cairo({180, 200}, scale, true);
    page->drawImageForPageRect(cairo.context(), pageRect);
    // Edges differ by anti-aliasing (GL draws the cells without it) and sampling; the rest agrees.
    EXPECT_LT(differingShare(gl, cairo.makeImage(), 24), 0.03) << "retina " << retina;
  }
}

TEST_F(PageGLDrawing, TexturesAreMadeOnceAndFailuresAreNotRetried) {
  makeSurface(200, 200, false);
  auto page = canvasPage();
  const gfx::Rect pageRect(0, 0, 200, 200);
  page->glDrawImageForPageRect(surface_->renderer(), pageRect);
  const CellTexturePtr first = page->sections()[0]->tex2D();
  const CellTexturePtr vignette = page->sections()[0]->overlay();
  ASSERT_TRUE(textureInCache(first));
  ASSERT_TRUE(textureInCache(vignette));
  page->glDrawImageForPageRect(surface_->renderer(), pageRect);
  EXPECT_EQ(page->sections()[0]->tex2D(), first);
  EXPECT_EQ(page->sections()[0]->overlay(), vignette);

  // A texture that could not be made stays remembered: the cell is handed back for cairo every frame.
  const CellTexturePtr failed = std::make_shared<FailedTexture>("refused");
  page->sections()[1]->setTex2D(failed);
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(page->glDrawImageForPageRect(surface_->renderer(), pageRect), std::vector<int>{1});
    EXPECT_EQ(page->sections()[1]->tex2D(), failed);
  }
  page->sections()[1]->changeImage(testing::syntheticPhoto(50, 50));
  EXPECT_TRUE(page->glDrawImageForPageRect(surface_->renderer(), pageRect).empty());
}

// Waits (up to 30 s) until `count` texel preparations told that their texels are in.
void waitForTexels(const std::atomic<int>& told, int count) {
  for (int i = 0; i < 3000 && told.load() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(told.load(), count);
}

// The cache entries of the page's cells, photos' and vignettes': uploaded textures and preparations.
int texturesIn(const Page& page) {
  int made = 0;
  for (const auto& section : page.sections())
    made += (textureInCache(section->tex2D()) ? 1 : 0) + (textureInCache(section->overlay()) ? 1 : 0);
  return made;
}
// Waits (up to 30 s) until every texel preparation the page's cells hold has its texels in.
void waitForPreparations(const Page& page) {
  const auto allIn = [&] {
    for (const auto& section : page.sections())
      if (auto texels = texelPreparationInCache(section->tex2D()); texels && !texels->isReady()) return false;
    return true;
  };
  for (int i = 0; i < 3000 && !allIn(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
int texelPreparations(const Page& page) {
  int preparing = 0;
  for (const auto& section : page.sections())
    if (texelPreparationInCache(section->tex2D())) ++preparing;
  return preparing;
}

// A budget spreads the textures over drawings and the page comes out as drawn in one go. Small photos
// have their textures made in the drawing; larger ones (here every one) have their texels made on a
// worker, and the drawings upload them once the worker says they are in.
TEST_F(PageGLDrawing, ABudgetSpreadsTexturesOverDrawingsToTheSamePicture) {
  makeSurface(200, 200, false);
  const gfx::Rect pageRect(0, 0, 200, 200);
  auto whole = canvasPage();
  whole->glDrawImageForPageRect(surface_->renderer(), pageRect);
  const gfx::ImagePtr expected = glCapture();

  for (const bool onWorker : {false, true}) {
    SCOPED_TRACE(onWorker);
    const size_t workerFrom = onWorker ? 0 : Page::TextureBudget{}.texelsOnWorkerFromPixels;
    // Until the workers are done: the first drawing has the two photos' texels made (the hidden cell
    // needs none) and shows the cells' colours alone, with nothing to upload yet.
    auto readyTexels = [&](Page& page, Page::TextureBudget& budget, const std::atomic<int>& told) {
      if (!onWorker) return;
      EXPECT_TRUE(page.glDrawImageForPageRect(surface_->renderer(), pageRect, &budget).empty());
      EXPECT_EQ(texelPreparations(page), 2);
      EXPECT_EQ(texturesIn(page), 0);
      EXPECT_FALSE(budget.texturesPending) << "nothing to upload until the workers say so";
      waitForTexels(told, 2);
    };

    // A budget no texture fits in: each drawing makes exactly one (two photos and a vignette), the
    // others wait showing their colour, and the last drawings say none waits.
    auto page = canvasPage();
    std::atomic<int> told{0};
    Page::TextureBudget budget{0, [&] { ++told; }, workerFrom};
    readyTexels(*page, budget, told);
    std::vector<bool> pending;
    std::vector<int> made;
    for (int drawing = 0; drawing < 4; ++drawing) {
      EXPECT_TRUE(page->glDrawImageForPageRect(surface_->renderer(), pageRect, &budget).empty());
      pending.push_back(budget.texturesPending);
      made.push_back(texturesIn(*page));
    }
    EXPECT_EQ(pending, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(made, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(texelPreparations(*page), 0);
    EXPECT_LT(differingShare(glCapture(), expected, 0), 0.001);

    // A budget every texture fits in makes them all in one drawing.
    auto roomy = canvasPage();
    std::atomic<int> roomyTold{0};
    Page::TextureBudget ample{60, [&] { ++roomyTold; }, workerFrom};
    readyTexels(*roomy, ample, roomyTold);
    roomy->glDrawImageForPageRect(surface_->renderer(), pageRect, &ample);
    EXPECT_FALSE(ample.texturesPending);
    EXPECT_EQ(texturesIn(*roomy), 3);
    EXPECT_LT(differingShare(glCapture(), expected, 0), 0.001);
  }
}

// A page of a square template of seven cells or more, each showing a 60 x 40 photo; null when there is no
// such template.
std::shared_ptr<Page> pageOfManySmallPhotos() {
  std::shared_ptr<QMTemplate> many;
  for (int number = 1; number < 196 && !many; ++number) {
    auto tmpl = makeTemplateWithNumber(number, PaperType::Square);
    if (tmpl && (*tmpl)->sections().size() >= 7) many = *tmpl;
  }
  if (!many) return nullptr;
  many->setNumPhoto(static_cast<int>(many->sections().size()));
  auto page = pageOf(many);
  fillWithPhotos(*page, 60, 40);
  return page;
}

TEST_F(PageGLDrawing, AFewCellsHaveTheirTexelsMadeAtATime) {
  makeSurface(200, 200, false);
  auto page = pageOfManySmallPhotos();
  ASSERT_TRUE(page);
  const int cells = static_cast<int>(page->sections().size());
  std::atomic<int> told{0};
  Page::TextureBudget budget{60, [&] { ++told; }, 0};
  // At most four cells' texels are on their way at once: the first drawing starts four, and each drawing
  // uploads those that are in and has as many more made, until every cell has its texture.
  int drawn = 0;
  while (texturesIn(*page) < cells && drawn < 2 * cells) {
    page->glDrawImageForPageRect(surface_->renderer(), {0, 0, 200, 200}, &budget);
    if (drawn++ == 0) {
      EXPECT_EQ(texelPreparations(*page), 4);
    }
    EXPECT_LE(texelPreparations(*page), 4);
    waitForPreparations(*page);
  }
  EXPECT_EQ(texturesIn(*page), cells);
  waitForTexels(told, cells);  // every cell's texels made once
}

// While several cells wait for their textures (a page just shown), even small photos have their texels
// made on workers and the drawings only upload them; once the page has its textures, one cell's new small
// photo is made in the drawing at once. Either way the page comes out as drawn in one go.
TEST_F(PageGLDrawing, SmallPhotosOfAPageJustShownHaveTheirTexelsMadeOnWorkers) {
  makeSurface(200, 200, false);
  const gfx::Rect pageRect(0, 0, 200, 200);
  const auto drawnInOneGo = [&](const std::function<void(Page&)>& change) {
    auto page = pageOfManySmallPhotos();
    change(*page);
    page->glDrawImageForPageRect(surface_->renderer(), pageRect);
    return glCapture();
  };
  const gfx::ImagePtr expected = drawnInOneGo([](Page&) {});
  const auto newPhoto = [](Page& page) {
    page.sections()[1]->changeImage(testing::syntheticPhoto(60, 40, 0.5));
  };
  const gfx::ImagePtr expectedChanged = drawnInOneGo(newPhoto);

  auto page = pageOfManySmallPhotos();
  ASSERT_TRUE(page);
  const int cells = static_cast<int>(page->sections().size());
  std::atomic<int> told{0};
  Page::TextureBudget budget{60, [&] { ++told; }};
  ASSERT_LT(60u * 40u, budget.texelsOnWorkerFromPixels) << "the photos are small ones";
  budget.texelsOnWorkerFromWaitingCells = 2;
  page->glDrawImageForPageRect(surface_->renderer(), pageRect, &budget);
  EXPECT_EQ(texturesIn(*page), 0) << "no texture made in the first drawing";
  EXPECT_EQ(texelPreparations(*page), 4);
  for (int drawn = 0; texturesIn(*page) < cells && drawn < 2 * cells; ++drawn) {
    waitForPreparations(*page);
    page->glDrawImageForPageRect(surface_->renderer(), pageRect, &budget);
  }
  ASSERT_EQ(texturesIn(*page), cells);
  waitForTexels(told, cells);
  EXPECT_LT(differingShare(glCapture(), expected, 0), 0.001);

  newPhoto(*page);
  page->glDrawImageForPageRect(surface_->renderer(), pageRect, &budget);
  EXPECT_EQ(texelPreparations(*page), 0) << "one cell waiting: made in the drawing";
  EXPECT_EQ(texturesIn(*page), cells);
  EXPECT_EQ(told.load(), cells);
  EXPECT_LT(differingShare(glCapture(), expectedChanged, 0), 0.001);
}

TEST_F(PageGLDrawing, ASurfaceWarmedUpOnAWorkerDrawsThePageAsAFreshOneDoes) {
  const gfx::Rect pageRect(10, 15, 160, 160);
  for (bool retina : {false, true}) {
    SCOPED_TRACE(retina);
    const int scale = retina ? 2 : 1;
    makeSurface(180 * scale, 200 * scale, retina);
    canvasPage()->glDrawImageForPageRect(surface_->renderer(), pageRect);
    const gfx::ImagePtr expected = glCapture();

    const std::thread::id here = std::this_thread::get_id();
    std::thread worker([&] {
      auto made = gl::Surface::create(gl::SurfaceOptions{180 * scale, 200 * scale, retina, std::nullopt});
      if (!made) return;
      Page::glWarmUp((*made)->renderer());
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      (*made)->handOverTo(here);
      surface_ = std::move(*made);
    });
    worker.join();
    ASSERT_TRUE(surface_->context()->isOwnedByCallingThread());
    gl::CurrentContext current(*surface_->context());
    ASSERT_TRUE(current.ok());
    EXPECT_TRUE(canvasPage()->glDrawImageForPageRect(surface_->renderer(), pageRect).empty());
    EXPECT_EQ(differingShare(glCapture(), expected, 0), 0);
  }
}

TEST_F(PageGLDrawing, PhotosStayInsideTheirCells) {
  makeSurface(200, 200, false);
  auto page = pageOf(halvesTemplate());
  page->setBgColor(gfx::Color{0, 0, 0, 1});
  page->setInFrameThickness(0);
  page->setOutFrameThickness(0);
  page->sections()[0]->changeImage(testing::syntheticPhoto(100, 100));
  page->sections()[0]->setTransform(gfx::AffineTransform::scaling(3, 3));  // far larger than its cell
  page->sections()[1]->setCellColor(gfx::Color{0, 1, 0, 1});
  page->glDrawImageForPageRect(surface_->renderer(), {0, 0, 200, 200});
  const gfx::PixelBuffer pixels = gfx::readPixels(*glCapture(), gfx::PixelFormat::PremultipliedRGBA);
  for (int y = 0; y < 200; y += 7)
    for (int x = 101; x < 200; x += 7) {
      const uint8_t* p = pixels.bytes.data() + pixels.rowBytes() * y + 4 * x;
      ASSERT_EQ(p[0], 0) << x << ", " << y;
      ASSERT_EQ(p[1], 255) << x << ", " << y;
    }
}

// The cairo canvas draws a photo shown far smaller than its pixels from a copy the size it shows at: the
// picture stays that of drawing the photo itself, bar the rounding of a second filter; the copy is kept
// from frame to frame and made again for a new photo.
TEST(PageCairoCanvas, ShrunkPhotosLookLikeThePhotoDrawnDirectly) {
  auto page = pageOf(halvesTemplate());
  fillWithPhotos(*page, 900, 700);  // shown at about a fifth of their pixels
  page->sections()[1]->setTransform(gfx::AffineTransform::rotation(0.2).scaled(1.2, 1.2));
  const gfx::Rect pageRect(10, 15, 160, 160);
  auto canvas = [&] {
    gfx::ImageContext bitmap({180, 200}, 2, true);
    page->drawImageForPageRect(bitmap.context(), pageRect);
    return bitmap.makeImage();
  };
  auto direct = [&] {
    gfx::ImageContext bitmap({180, 200}, 2, true);
    gfx::Context& c = bitmap.context();
    c.setFillColor(page->bgColor()->withAlpha(1));
    c.fillRect({0, 0, 180, 200});
    c.translate(pageRect.origin.x, pageRect.origin.y);
    page->drawImagePageSize(c, pageRect.size);
    return bitmap.makeImage();
  };
  const gfx::ImagePtr first = canvas();
  EXPECT_LT(differingShare(first, direct(), 12), 0.01);
  EXPECT_EQ(differingShare(canvas(), first, 0), 0);

  page->sections()[0]->changeImage(testing::syntheticPhoto(800, 800, 2.5));
  const gfx::ImagePtr changed = canvas();
  EXPECT_GT(differingShare(changed, first, 12), 0.1);
  EXPECT_LT(differingShare(changed, direct(), 12), 0.01);
}

TEST(PageSelectionHandles, DotsAtTheCornersAndTheTailOfTheItem) {
  auto page = pageOf(halvesTemplate());
  auto item = Balloon::create(BalloonBodyType::Speech, false);
  item->setBodyRect({100, 100, 80, 60});
  item->setTailOffset({-40, 60});
  page->items().push_back(item);
  gfx::ImageContext bitmap({300, 300}, 1);
  page->drawSelectionPageSizeBalloonHitTypeMoving(bitmap.context(), kPageSize, 0, ItemHitType::Body, false);
  page->drawSelectionPageSizeBalloonHitTypeMoving(bitmap.context(), kPageSize, 5, ItemHitType::Body,
                                                  false);  // no such item
  const gfx::PixelBuffer pixels = gfx::readPixels(*bitmap.makeImage(), gfx::PixelFormat::PremultipliedRGBA);
  auto at = [&](int x, int y) {
    const uint8_t* p = pixels.bytes.data() + pixels.rowBytes() * y + 4 * x;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  for (gfx::Point dot : {gfx::Point{186, 166}, {94, 166}, {186, 94}, {100, 190}})
    EXPECT_EQ(at(static_cast<int>(dot.x), static_cast<int>(dot.y)), (std::array<int, 4>{255, 0, 0, 255}))
        << dot.x << ", " << dot.y;
  EXPECT_EQ(at(140, 130)[3], 0) << "the body itself is left alone";
}

}  // namespace
}  // namespace quilt
