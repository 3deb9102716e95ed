// The key window, the topmost controller, touches of the application and frame edge setters.
#include "foundation/ui/app_windows.h"

#include <gtest/gtest.h>

#include "foundation/ui/view_placement.h"
#include "platform/ui/application.h"
#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

using gfx::Rect;

// The host here has no windows at all, so every lookup must return empty and every helper must be
// a no-op.
TEST(AppWindows, WithoutWindowsEverythingIsNullAndHelpersDoNothing) {
  host::HeadlessHost host(1);
  EXPECT_EQ(quilt::appKeyWindow(), nullptr);
  EXPECT_EQ(quilt::keyWindowBounds(), Rect());
  EXPECT_EQ(quilt::appTopViewController(), nullptr);
  auto view = std::make_shared<ui::View>();
  quilt::addToKeyWindow(view);
  quilt::addToTopView(view);
  quilt::setAppInteraction(false);
  // Neither add helper attaches the view when there is no window to add it to.
  EXPECT_EQ(view->superview(), nullptr);
}

TEST(AppWindows, TheFirstWindowStandsInForAMissingKeyWindow) {
  host::HeadlessHost host(1);
  auto first = std::make_shared<ui::Window>(Rect(0, 0, 320, 480));
  // The window is registered with the application but never made key, so appKeyWindow falls back
  // to it.
  ui::Application::shared()->addWindow(first);
  EXPECT_EQ(quilt::appKeyWindow(), first);
  auto key = quilt_test::HeadlessScreen::makeWindow();
  // Once a real key window exists, it is preferred over the first window.
  EXPECT_EQ(quilt::appKeyWindow(), key);
  EXPECT_EQ(quilt::keyWindowBounds(), Rect(0, 0, 320, 480));
}

struct TopController : quilt_test::HeadlessScreen {};

TEST_F(TopController, FollowsPresentedControllersAndSwitchesTouches) {
  auto root = std::make_shared<ui::ViewController>();
  window->setRootViewController(root);
  EXPECT_EQ(quilt::appTopViewController(), root);
  auto sheet = std::make_shared<ui::ViewController>();
  root->presentViewController(sheet, false);
  // Advancing lets the presentation finish before the top controller is read.
  host.advance(0.1);
  EXPECT_EQ(quilt::appTopViewController(), sheet);

  auto overlay = std::make_shared<ui::View>(Rect(0, 0, 10, 10));
  quilt::addToTopView(overlay);
  // addToTopView adds to the topmost presented controller's view, not to the root controller's
  // view.
  EXPECT_EQ(overlay->superview(), sheet->view());
  auto badge = std::make_shared<ui::View>(Rect(0, 0, 10, 10));
  quilt::addToKeyWindow(badge);
  // addToKeyWindow attaches directly to the window, whatever controllers are presented.
  EXPECT_EQ(badge->superview(), window);

  // Turning interaction off reaches the window and the views of both the root and the presented
  // controller.
  quilt::setAppInteraction(false);
  EXPECT_FALSE(window->isUserInteractionEnabled());
  EXPECT_FALSE(sheet->view()->isUserInteractionEnabled());
  EXPECT_FALSE(root->view()->isUserInteractionEnabled());
  quilt::setAppInteraction(true);
  EXPECT_TRUE(window->isUserInteractionEnabled());
  EXPECT_TRUE(sheet->view()->isUserInteractionEnabled());
  EXPECT_TRUE(root->view()->isUserInteractionEnabled());
}

// The Int setters place an edge, keeping the size. setViewRightInt(100) with width 30 gives x =
// 70, and setViewBottomInt(100) with height 40 gives y = 60.
TEST(ViewPlacement, EdgesMoveAndSizesStay) {
  ui::View view(Rect(10, 20, 30, 40));
  quilt::setViewX(view, 5.5);
  EXPECT_EQ(view.frame(), Rect(5.5, 20, 30, 40));
  quilt::setViewRightInt(view, 100);
  EXPECT_EQ(view.frame(), Rect(70, 20, 30, 40));
  quilt::setViewY(view, 1.5);
  EXPECT_EQ(view.frame(), Rect(70, 1.5, 30, 40));
  quilt::setViewBottomInt(view, 100);
  EXPECT_EQ(view.frame(), Rect(70, 60, 30, 40));
  quilt::setViewXInt(view, 3);
  quilt::setViewYInt(view, 4);
  EXPECT_EQ(view.frame(), Rect(3, 4, 30, 40));
  quilt::setViewOrigin(view, -1, -2);
  EXPECT_EQ(view.frame(), Rect(-1, -2, 30, 40));
}

}  // namespace

// This test lies outside the anonymous namespace but reuses the TopController fixture defined
// above in the same file.
TEST_F(TopController, DismissModalClosesWhatTheControllerWasPresentedAs) {
  auto root = std::make_shared<ui::ViewController>();
  window->setRootViewController(root);
  auto sheet = std::make_shared<ui::ViewController>();
  root->presentViewController(sheet, false);
  host.advance(0.1);
  ASSERT_EQ(root->presentedViewController(), sheet);

  // Dismissing the presented controller clears the root's presented controller once the host has
  // advanced.
  quilt::dismissModal(sheet, false);
  host.advance(0.1);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(quilt::appTopViewController(), root);

  // A controller that is neither presented nor contained, and no controller at all: nothing happens.
  quilt::dismissModal(std::make_shared<ui::ViewController>(), true);
  quilt::dismissModal(nullptr, true);
  EXPECT_EQ(quilt::appTopViewController(), root);
}
