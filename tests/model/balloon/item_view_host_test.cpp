// Item views on a window of the test host: what the screen shows, and where the fingers go.
#include <gtest/gtest.h>

#include "../../graphics/pixel_compare.h"
#include "drawing_test_support.h"
#include "foundation/app_state.h"
#include "foundation/enum_names.h"
#include "model/balloon/balloon.h"
#include "model/balloon/item_view.h"
#include "platform/graphics/bundle_images.h"
#include "tests/ui/ui_test_support.h"

namespace quilt {
namespace {

// Puts a 320 x 480 grey recording view on a key window to serve as the canvas. The recording view
// writes each touch it gets into log_, which the touch test compares.
class ItemViewOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    window_ = ui_test::makeKeyWindow();
    canvasView_ = std::make_shared<ui_test::RecordingView>(gfx::Rect(0, 0, 320, 480), "canvas", log_);
    canvasView_->setBackgroundColor(gfx::Color{0.55, 0.6, 0.65, 1});
    window_->addSubview(canvasView_);
  }
  static AppState withHandleImages() {
    const core::Bundle bundle(QUILT_BUNDLE_DIR);
    return {.handleImages = {gfx::bundleImage(bundle, "closeHandler.png", 1),
                             gfx::bundleImage(bundle, "rotateHandler.png", 1)}};
  }

  // Declared before host_, so the handle images are in the app state before the host is made and
  // before any item view is built.
  ScopedAppState state_{withHandleImages()};
  host::HeadlessHost host_{1};
  std::shared_ptr<ui_test::Log> log_ = std::make_shared<ui_test::Log>();
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui_test::RecordingView> canvasView_;
};

TEST_F(ItemViewOnScreen, ItemsShowWithTheirHandlesAndTurn) {
  ItemCanvasView canvas(canvasView_);
  const gfx::Rect page(10, 10, 300, 400);
  auto balloon = makeStyledItem(BalloonBodyType::Speech, {40, 40, 150, 110});
  balloon->setText(std::string("On the canvas"));
  balloon->updateText();
  auto sticker = makeStyledItem(BalloonBodyType{45}, {150, 250, 100, 100});
  sticker->setBodyColor(gfx::Color::fromRGB255(255, 210, 0));
  sticker->rotate(0.4);
  auto empty = makeStyledItem(BalloonBodyType::Thought, {30, 300, 110, 80});
  // The three items are a balloon with text, a turned sticker and a balloon with no text.
  for (auto& item : {balloon, sticker, empty}) item->makeItemViewInCanvas(canvas, page);
  // The sticker is selected and then defocused, and the balloon is selected, so one capture shows
  // handles in both states.
  sticker->select();
  sticker->defocus();
  balloon->select();
  // Pending work runs before each capture so the screen shows the latest changes.
  host_.runPending();
  EXPECT_TRUE(matchesFixture(host_.captureScreen(), "model/balloon/canvas_items", 8, 0.01));

  // A move of the body reaches the screen with the handles.
  balloon->unselect();
  sticker->move({120, 230, 100, 100});
  host_.runPending();
  EXPECT_TRUE(matchesFixture(host_.captureScreen(), "model/balloon/canvas_items_moved", 8, 0.01));
}

TEST_F(ItemViewOnScreen, FingersOnItemsAndHandlesReachTheCanvas) {
  ItemCanvasView canvas(canvasView_);
  auto item = makeStyledItem(BalloonBodyType{45}, {100, 100, 100, 100});
  item->makeItemViewInCanvas(canvas, {10, 10, 300, 400});
  item->select();
  // The two-step drag logs a began, moves at (180, 190) and (200, 220), and an ended, all on the
  // canvas: the item view takes no touches itself.
  host_.drag({160, 160}, {200, 220}, 2, 0.1);  // on the body
  host_.tap({93, 93});                         // on the close handle
  EXPECT_EQ(*log_, (ui_test::Log{"canvas began 0@160.0,160.0 x1", "canvas moved 0@180.0,190.0 x1",
                                 "canvas moved 0@200.0,220.0 x1", "canvas ended 0@200.0,220.0 x1",
                                 "canvas began 0@93.0,93.0 x1", "canvas ended 0@93.0,93.0 x1"}));
}

}  // namespace
}  // namespace quilt
