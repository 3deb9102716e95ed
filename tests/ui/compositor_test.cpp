// The compositor: a captured frame of a small tree with every layer effect compared with a stored PNG,
// backing images drawn only when needed, and subtrees rendered into images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ui/compositor.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/ui/ui_test_support.h"

namespace {

using gfx::Point;
using gfx::Rect;
using ui_test::pixel;

const gfx::Color kPaper = gfx::Color::fromRGB255(0xFA, 0xF7, 0xF0);
const gfx::Color kInk = gfx::Color::fromRGB255(0x2B, 0x2B, 0x2B);
const gfx::Color kCoral = gfx::Color::fromRGB255(0xF2, 0x66, 0x5A);
const gfx::Color kTeal = gfx::Color::fromRGB255(0x2F, 0xA7, 0xA0);
const gfx::Color kSun = gfx::Color::fromRGB255(0xF6, 0xC4, 0x45);
const gfx::Color kSky = gfx::Color::fromRGB255(0x6F, 0xB7, 0xE9);

// A sun-yellow disc with an ink cross, counting how often it is drawn.
class SunView : public ui::View {
 public:
  using View::View;
  int draws = 0;
  void draw(gfx::Context& context, const gfx::Rect&) override {
    ++draws;
    const Rect b = bounds();
    gfx::Path disc;
    disc.moveTo({b.maxX(), b.midY()});
    for (int i = 1; i <= 64; ++i) {
      const double a = 2 * M_PI * i / 64;
      disc.lineTo({b.midX() + b.width() / 2 * std::cos(a), b.midY() + b.height() / 2 * std::sin(a)});
    }
    disc.close();
    context.setFillColor(kSun);
    context.fillPath(disc);
    context.setFillColor(kInk);
    context.fillRect(Rect(b.midX() - 1, b.minY() + 4, 2, b.height() - 8));
    context.fillRect(Rect(b.minX() + 4, b.midY() - 1, b.width() - 8, 2));
  }
};

gfx::ImagePtr crop(const gfx::ImagePtr& image, const Rect& points) {
  const double s = image->scale();
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(points.width() * s),
                                                    static_cast<int>(points.height() * s));
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, image->surface(), -points.minX() * s, -points.minY() * s);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  gfx::ImagePtr result = gfx::Image::fromSurface(out, s);
  cairo_surface_destroy(out);
  return result;
}

TEST(Compositor, CapturedFrameShowsEveryLayerEffect) {
  host::HeadlessHost host(2);
  auto window = ui_test::makeKeyWindow();
  auto page = std::make_shared<ui::View>(ui::Screen::main().bounds());
  page->setBackgroundColor(kPaper);
  window->addSubview(page);

  // A turned, faded card with rounded corners that clip a band inside it, a border and a shadow.
  auto card = std::make_shared<ui::View>(Rect(30, 30, 90, 60));
  card->setBackgroundColor(kCoral);
  card->setCornerRadius(12);
  card->setClipsToBounds(true);
  card->setBorderWidth(2);
  card->setBorderColor(kInk);
  card->setShadowOpacity(0.5);
  card->setShadowRadius(4);
  card->setShadowOffset({0, 4});
  card->setAlpha(0.8);
  card->setTransform(gfx::AffineTransform::rotation(15 * M_PI / 180));
  auto band = std::make_shared<ui::View>(Rect(-10, 20, 110, 16));
  band->setBackgroundColor(kSky);
  card->addSubview(band);
  page->addSubview(card);

  // A square cut to a triangle by its mask, its shadow (from its shadow path) cut with it.
  auto masked = std::make_shared<ui::View>(Rect(100, 100, 60, 60));
  masked->setBackgroundColor(kTeal);
  gfx::Path triangle;
  triangle.moveTo({30, 0});
  triangle.lineTo({60, 60});
  triangle.lineTo({0, 60});
  triangle.close();
  masked->setMaskPath(triangle);
  gfx::Path square;
  square.addRect(Rect(0, 0, 60, 60));
  masked->setShadowPath(square);
  masked->setShadowOpacity(1);
  masked->setShadowRadius(1);
  masked->setShadowOffset({8, 8});
  page->addSubview(masked);

  // A view that draws itself, scaled up by its transform.
  auto sun = std::make_shared<SunView>(Rect(30, 115, 40, 40));
  sun->setTransform(gfx::AffineTransform::scaling(1.25, 1.25));
  page->addSubview(sun);

  const gfx::ImagePtr frame = crop(host.captureScreen(), Rect(0, 0, 180, 180));
  ASSERT_EQ(frame->pixelWidth(), 360);
  EXPECT_TRUE(matchesFixture(frame, "ui/compositor_layer_effects", 2, 0.002));
  EXPECT_EQ(sun->draws, 1);
}

TEST(Compositor, DrawsABackingImageOnlyWhenMissingOrMarked) {
  host::HeadlessHost host(2);
  auto window = ui_test::makeKeyWindow();
  auto sun = std::make_shared<SunView>(Rect(10, 10, 40, 40));
  window->addSubview(sun);
  host.captureScreen();
  EXPECT_EQ(sun->draws, 1);
  const int frames = host.framesDrawn();
  host.advance(1);
  host.captureScreen();
  EXPECT_EQ(host.framesDrawn(), frames);  // nothing changed: no frame at all
  sun->setCenter({100, 100});
  sun->setAlpha(0.5);
  host.captureScreen();
  EXPECT_EQ(host.framesDrawn(), frames + 1);
  EXPECT_EQ(sun->draws, 1);  // moved and faded from its backing image
  sun->setNeedsDisplay();
  host.captureScreen();
  EXPECT_EQ(sun->draws, 2);
  sun->setBounds(Rect(0, 0, 80, 80));  // scale-to-fill stretches the old drawing
  host.captureScreen();
  EXPECT_EQ(sun->draws, 2);
  sun->setContentMode(ui::ContentMode::Redraw);
  sun->setBounds(Rect(0, 0, 60, 60));
  host.captureScreen();
  EXPECT_EQ(sun->draws, 3);

  // A plain view never gets a backing image.
  const uint64_t before = ui::Compositor::stats().backingDraws;
  auto plain = std::make_shared<ui::View>(Rect(0, 0, 30, 30));
  plain->setBackgroundColor(kTeal);
  window->addSubview(plain);
  host.captureScreen();
  plain->setCenter({50, 50});
  host.captureScreen();
  EXPECT_EQ(ui::Compositor::stats().backingDraws, before);
}

// A view type that shows its contents image alone, saying so or not.
template <bool kSaysSo>
class ContentsView : public ui::View {
 public:
  explicit ContentsView(const Rect& frame) : ui::View(frame) {
    if (kSaysSo) setShowsContentsOnly();
  }
};

// The first view of a type that draws nothing costs a bitmap of its size to find that out, unless its type
// says it shows its contents alone; either way the contents show and no backing image is drawn.
TEST(Compositor, AViewShowingItsContentsOnlyGetsNoBitmapToFindThatOut) {
  host::HeadlessHost host(2);
  auto window = ui_test::makeKeyWindow();
  gfx::ImageContext teal(gfx::Size{40, 40}, 2);
  teal.context().setFillColor(kTeal);
  teal.context().fillRect(Rect(0, 0, 40, 40));
  const gfx::ImagePtr contents = teal.takeImage();
  const std::vector<std::pair<std::shared_ptr<ui::View>, uint64_t>> cases = {
      {std::make_shared<ContentsView<false>>(Rect(10, 10, 40, 40)), 1},
      {std::make_shared<ContentsView<true>>(Rect(60, 10, 40, 40)), 0},
  };
  for (const auto& [view, bitmaps] : cases) {
    SCOPED_TRACE(bitmaps);
    const uint64_t bitmapsBefore = ui::Compositor::stats().bitmapsDrawingNothing;
    const uint64_t drawsBefore = ui::Compositor::stats().backingDraws;
    view->setContents(contents);
    window->addSubview(view);
    const Point centre = view->center();
    EXPECT_EQ(pixel(host.captureScreen(), static_cast<int>(centre.x * 2), static_cast<int>(centre.y * 2)),
              0xFF2FA7A0u);
    view->setNeedsDisplay();
    host.captureScreen();
    EXPECT_EQ(ui::Compositor::stats().bitmapsDrawingNothing - bitmapsBefore, bitmaps);
    EXPECT_EQ(ui::Compositor::stats().backingDraws, drawsBefore);
  }
}

TEST(Compositor, AViewScaledToNothingDoesNotSpoilTheFrame) {
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  auto vanished = std::make_shared<ui::View>(Rect(0, 0, 50, 50));
  vanished->setBackgroundColor(kCoral);
  vanished->setTransform(gfx::AffineTransform::scaling(0, 0));
  auto lost = std::make_shared<ui::View>(Rect(0, 0, 50, 50));
  lost->setBackgroundColor(kCoral);
  lost->setCenter({std::nan(""), 25});
  auto after = std::make_shared<ui::View>(Rect(60, 0, 50, 50));
  after->setBackgroundColor(kTeal);
  window->addSubview(vanished);
  window->addSubview(lost);
  window->addSubview(after);
  const gfx::ImagePtr frame = host.captureScreen();
  EXPECT_EQ(pixel(frame, 25, 25), 0xFF000000u);  // nothing there: the black behind the window
  EXPECT_EQ(pixel(frame, 85, 25), 0xFF2FA7A0u);
}

TEST(Compositor, RendersASubtreeInItsOwnCoordinates) {
  host::HeadlessHost host(1);
  auto v = std::make_shared<ui::View>(Rect(100, 100, 20, 10));
  v->setBackgroundColor(gfx::Color{1, 0, 0, 1});
  v->setTransform(gfx::AffineTransform::rotation(M_PI / 4));  // not applied to the image
  auto right = std::make_shared<ui::View>(Rect(10, 0, 10, 10));
  right->setBackgroundColor(gfx::Color{0, 0, 1, 1});
  v->addSubview(right);
  const gfx::ImagePtr image = ui::Compositor::renderViewToImage(*v, 2);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 40);
  EXPECT_EQ(image->pixelHeight(), 20);
  EXPECT_EQ(image->scale(), 2);
  EXPECT_EQ(pixel(image, 5, 10), 0xFFFF0000u);
  EXPECT_EQ(pixel(image, 35, 10), 0xFF0000FFu);
  v->setAlpha(0.5);  // its own alpha is part of its look
  EXPECT_EQ(pixel(ui::Compositor::renderViewToImage(*v, 2), 5, 10) >> 24, 0x80u);
  EXPECT_EQ(ui::Compositor::renderViewToImage(*std::make_shared<ui::View>(), 2), nullptr);
}

}  // namespace
