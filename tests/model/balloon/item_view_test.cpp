// The on-canvas item views: their frames, rotation, selection states, drawing through the item and
// the handle decoration.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../graphics/pixel_compare.h"
#include "drawing_test_support.h"
#include "foundation/app_state.h"
#include "foundation/enum_names.h"
#include "model/balloon/balloon.h"
#include "model/balloon/item_view.h"
#include "platform/graphics/bundle_images.h"

namespace quilt {
namespace {

// Records the draw requests of a view.
struct RecordingDelegate : ItemViewDelegate {
  // Each rect passed to requestDrawInRectContext, in order, so a test can check both the count and
  // the rect.
  std::vector<gfx::Rect> rects;
  void requestDrawInRectContext(const gfx::Rect& rect, gfx::Context&) override { rects.push_back(rect); }
};

// One frame scenario. tail is the tail end's offset from the body centre, and it counts only when
// hasTail is set.
struct FrameCase {
  const char* name;
  gfx::Rect body;
  bool hasTail;
  gfx::Point tail;
  gfx::Rect frame;       // both views' frame
  gfx::Rect bodyInArea;  // the body relative to the covered area
};

TEST(ItemView, FramesCoverBodyAndTailEndWithTheMargin) {
  const gfx::Rect page(10, 10, 300, 400);
  // The frame is the union of body and tail end, grown by 30 on each side and shifted by the page
  // origin (10, 10). Up left: the tail end is (100 - 90, 100 - 70) = (10, 30), the union is (10,
  // 30)-(150, 140), so the frame is (-10, 10, 200, 170) and the body sits at (40, 30) in the
  // union.
  const FrameCase cases[] = {
      {"no tail", {50, 60, 100, 80}, false, {-40, 90}, {30, 40, 160, 140}, {0, 0, 100, 80}},
      {"tail below", {50, 60, 100, 80}, true, {-40, 90}, {30, 40, 160, 190}, {0, 0, 100, 80}},
      {"tail up left", {50, 60, 100, 80}, true, {-90, -70}, {-10, 10, 200, 170}, {40, 30, 100, 80}},
      {"tail inside", {50, 60, 100, 80}, true, {10, 10}, {30, 40, 160, 140}, {0, 0, 100, 80}},
  };
  for (const FrameCase& c : cases) {
    auto view = std::make_shared<ItemView>(c.body, false, c.hasTail, page);
    view->moveWithTail(c.body, c.tail);
    EXPECT_EQ(view->frame(), c.frame) << c.name;
    EXPECT_EQ(view->controlView()->frame(), c.frame) << c.name;
    EXPECT_EQ(view->bodyRect(), c.bodyInArea) << c.name;
    EXPECT_EQ(view->controlView()->bodyRect(), c.bodyInArea) << c.name;
    // The handles get the same frame, body and tail offset, so they line up over the item.
    EXPECT_EQ(view->controlView()->tailOffset(), c.tail) << c.name;
  }
}

TEST(ItemView, NewViewsSitOnTheBodyAndTakeNoTouches) {
  auto view =
      std::make_shared<ItemView>(gfx::Rect(50, 60, 100, 80), true, false, gfx::Rect(10, 10, 300, 300));
  EXPECT_EQ(view->frame(), gfx::Rect(30, 40, 160, 140));
  EXPECT_EQ(view->controlView()->frame(), view->frame());
  EXPECT_FALSE(view->isUserInteractionEnabled());
  EXPECT_FALSE(view->controlView()->isUserInteractionEnabled());
  EXPECT_TRUE(view->canRotate());
  EXPECT_FALSE(view->controlView()->superview()) << "handles are hidden until the item is selected";

  // Touches on an item (and its handles) reach the canvas, which hit-tests items itself.
  auto canvas = std::make_shared<ui::View>(gfx::Rect(0, 0, 400, 400));
  canvas->addSubview(view);
  view->select();
  // Neither the item nor its handles take touches, so a hit at (100, 100) on the item resolves to
  // the canvas.
  EXPECT_EQ(canvas->hitTest({100, 100}, nullptr), canvas);
}

TEST(ItemView, MovingATurnedViewKeepsItsTurn) {
  const gfx::Rect page(0, 0, 300, 300);
  auto view = std::make_shared<ItemView>(gfx::Rect(50, 50, 100, 100), true, false, page);
  view->moveWithTail({50, 50, 100, 100}, {});
  view->rotate(M_PI / 4);
  const gfx::AffineTransform turn = gfx::AffineTransform::rotation(M_PI / 4);
  // Moving keeps the π/4 turn. The bounds become 60 + 2 * 30 = 120, and the centre moves to the
  // new body centre (110, 50).
  view->moveWithTail({80, 20, 60, 60}, {});
  EXPECT_EQ(view->transform(), turn);
  EXPECT_EQ(view->controlView()->transform(), turn);
  EXPECT_EQ(view->bounds().size, (gfx::Size{120, 120}));
  EXPECT_EQ(view->center(), (gfx::Point{110, 50}));
  EXPECT_EQ(view->controlView()->center(), (gfx::Point{110, 50}));
  view->rotate(0);
  // Once unturned, the frame is the body grown by 30: (80 - 30, 20 - 30, 120, 120).
  EXPECT_EQ(view->frame(), gfx::Rect(50, -10, 120, 120));
}

TEST(ItemView, SelectionShowsFaintHandlesThenFullOnesThenHidesThem) {
  auto canvas = std::make_shared<ui::View>(gfx::Rect(0, 0, 400, 400));
  auto view = std::make_shared<ItemView>(gfx::Rect(50, 50, 100, 100), false, true, gfx::Rect());
  auto other = std::make_shared<ItemView>(gfx::Rect(150, 150, 50, 50), false, false, gfx::Rect());
  canvas->addSubview(view);
  canvas->addSubview(other);
  view->select();
  view->select();
  EXPECT_EQ(canvas->subviews().size(), 3u) << "selecting twice adds the handles once";
  EXPECT_EQ(canvas->subviews().back(), view->controlView()) << "handles go above every item";
  // Selected handles show at alpha 0.2, defocus raises them to 0.9, and unselect takes them off
  // the canvas.
  EXPECT_DOUBLE_EQ(view->controlView()->alpha(), 0.2);
  view->defocus();
  EXPECT_DOUBLE_EQ(view->controlView()->alpha(), 0.9);
  view->unselect();
  EXPECT_FALSE(view->controlView()->superview());
  view->select();
  view->removeFromSuperview();
  EXPECT_TRUE(canvas->subviews().size() == 1u && canvas->subviews()[0] == other)
      << "removing the view takes its handles too";
}

TEST(ItemView, ReleasingTheViewTakesItsHandlesOffTheCanvas) {
  auto canvas = std::make_shared<ui::View>(gfx::Rect(0, 0, 400, 400));
  {
    auto view = std::make_shared<ItemView>(gfx::Rect(50, 50, 100, 100), false, false, gfx::Rect());
    canvas->addSubview(view);
    view->select();
    // Calls the base class removal explicitly, skipping ItemView's own. The empty canvas
    // afterwards therefore shows the handles leaving when the test's pointer is released at the
    // block's end.
    view->ui::View::removeFromSuperview();
  }
  EXPECT_TRUE(canvas->subviews().empty());
}

TEST(ItemView, DrawingAsksTheDelegateForTheBodyInsideTheMargin) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto view =
      std::make_shared<ItemView>(gfx::Rect(50, 60, 100, 80), false, true, gfx::Rect(10, 10, 300, 300));
  view->setDelegate(delegate);
  view->moveWithTail({50, 60, 100, 80}, {-90, -70});
  gfx::ImageContext image(view->bounds().size, 1);
  view->draw(image.context(), view->bounds());
  ASSERT_EQ(delegate->rects.size(), 1u);
  // The body's place in the view is its offset in the covered area plus the margin: (40 + 30, 30 +
  // 30).
  EXPECT_EQ(delegate->rects[0], gfx::Rect(70, 60, 100, 80));
  delegate.reset();
  // Drawing after the test drops its delegate pointer must still complete.
  view->draw(image.context(), view->bounds());  // a released item draws nothing
}

TEST(ItemView, ItemsMakeRealViewsOnACanvasView) {
  auto canvasView = std::make_shared<ui::View>(gfx::Rect(0, 0, 400, 400));
  ItemCanvasView canvas(canvasView);
  auto item = Balloon::create(BalloonBodyType::Speech, false);
  item->setBodyColor(gfx::Color::white());
  item->setEdgeColor(gfx::Color::black());
  item->setAlpha(1);
  item->setBodyRect({50, 60, 100, 80});
  item->makeItemViewInCanvas(canvas, {10, 10, 300, 300});
  ASSERT_TRUE(item->itemView());
  EXPECT_EQ(canvasView->subviews().size(), 1u);
  EXPECT_EQ(item->itemView()->delegate(), item);
  // The default tail (-40, 60) ends at (60, 160): the covered area grows downward only.
  EXPECT_EQ(item->itemView()->frame(), gfx::Rect(30, 40, 160, 160));

  // What the view draws is the item drawn unturned at the body's place in the view.
  gfx::ImageContext viaView(item->itemView()->bounds().size, 1), direct(item->itemView()->bounds().size, 1);
  // The view's drawing must equal the item drawn directly at (30, 30), the body's offset in the
  // frame, with both trailing flags false.
  item->itemView()->draw(viaView.context(), item->itemView()->bounds());
  item->drawInRectContextWithRotateForExport({30, 30, 100, 80}, direct.context(), false, false);
  EXPECT_TRUE(samePixels(*viaView.makeImage(), *direct.makeImage()));

  // Moving the body 20 to the right moves the frame from x 30 to 50 with no other call.
  item->setBodyRect({70, 60, 100, 80});
  EXPECT_EQ(item->itemView()->frame(), gfx::Rect(50, 40, 160, 160));
  item->removeItemView();
  EXPECT_TRUE(canvasView->subviews().empty());
}

// Draws the handle view at scale 2 over the canvas grey and compares it with a fixture. One case
// turns without a tail; the other has a tail and cannot turn.
TEST(ItemControllView, DrawsHandlesAndKnobs) {
  const core::Bundle bundle(QUILT_BUNDLE_DIR);
  auto close = gfx::bundleImage(bundle, "closeHandler.png", 1);
  auto rotate = gfx::bundleImage(bundle, "rotateHandler.png", 1);
  ASSERT_TRUE(close && rotate);
  ScopedAppState state({.handleImages = {close, rotate}});
  struct Case {
    const char* fixture;
    bool canRotate, hasTail;
    gfx::Point tail;
  };
  for (const Case& c : {Case{"model/balloon/handles_rotating", true, false, {}},
                        Case{"model/balloon/handles_tail", false, true, {-40, 70}}}) {
    auto view = std::make_shared<ItemView>(gfx::Rect(0, 0, 100, 80), c.canRotate, c.hasTail, gfx::Rect());
    view->moveWithTail({0, 0, 100, 80}, c.tail);
    ItemControllView& handles = *view->controlView();
    gfx::ImageContext image(handles.bounds().size, 2);
    image.context().setFillColor(gfx::Color{0.55, 0.6, 0.65, 1});
    image.context().fillRect(handles.bounds());
    handles.draw(image.context(), handles.bounds());
    EXPECT_TRUE(matchesFixture(image.makeImage(), c.fixture, 8, 0.01)) << c.fixture;
  }
}

}  // namespace
}  // namespace quilt
