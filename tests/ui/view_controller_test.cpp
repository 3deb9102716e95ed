// View controllers: loading, appearance calls, modal presentation and dismissal in every style, and the
// navigation stack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/ui/ui_test_support.h"

namespace {

using gfx::Rect;
using ui_test::Log;
using ui_test::pixel;
using ui_test::RecordingController;

// Root is coral and modal is teal. Their red bytes, 0xF2 and 0x2F, lie far apart, and the checks
// below rely on that gap.
const gfx::Color kRootColour = gfx::Color::fromRGB255(0xF2, 0x66, 0x5A);
const gfx::Color kModalColour = gfx::Color::fromRGB255(0x2F, 0xA7, 0xA0);

// The red channel tells the two screens apart (coral against teal) even when the flip darkens them.
int red(uint32_t pixel) {
  // Bits 16 to 23 of the 32-bit word that pixel() reads. For an opaque pixel the premultiplied
  // value equals the colour itself.
  return static_cast<int>((pixel >> 16) & 0xFF);
}
// The channels run from 0 to 1 and are rounded to bytes, with the alpha forced to 0xFF. Only fully
// opaque pixels can therefore match. For example, a colour whose channels are 0xF2, 0x66 and 0x5A
// over 255 comes back as 0xFFF2665A.
uint32_t argb(const gfx::Color& c) {
  return 0xFF000000u | static_cast<uint32_t>(std::lround(c.r * 255)) << 16 |
         static_cast<uint32_t>(std::lround(c.g * 255)) << 8 | static_cast<uint32_t>(std::lround(c.b * 255));
}

// Each test gets a window whose root controller is set before the window is made key and visible.
// The root's view therefore loads and appears as the window shows.
struct ControllerFixture : ::testing::Test {
  host::HeadlessHost host{1};
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<RecordingController> root = std::make_shared<RecordingController>("root", log, kRootColour);

  void SetUp() override {
    window->setRootViewController(root);
    window->makeKeyAndVisible();
  }
};

TEST_F(ControllerFixture, TheRootLoadsOnceAndAppearsWithTheWindow) {
  // The appearance calls carry no " animated" suffix, because the window appears without
  // animation.
  EXPECT_EQ(*log, (Log{"root didLoad", "root willAppear", "root didAppear"}));
  EXPECT_EQ(root->view()->superview(), window);
  // The root's view fills the window.
  EXPECT_EQ(root->view()->frame(), ui::Screen::main().bounds());
  EXPECT_EQ(ui::Application::shared()->keyWindow(), window);
}

TEST_F(ControllerFixture, FlipPresentationAndDismissalRunTheirWholeCourse) {
  auto modal = std::make_shared<RecordingController>("modal", log, kModalColour);
  modal->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
  log->clear();
  bool presented = false;
  // Starting the presentation loads the modal and sends both will- calls at once. Interaction is
  // ignored until the transition finishes.
  root->presentViewController(modal, true, [&] { presented = true; });
  EXPECT_EQ(*log, (Log{"modal didLoad", "root willDisappear animated", "modal willAppear animated"}));
  EXPECT_EQ(root->presentedViewController(), modal);
  EXPECT_EQ(modal->presentingViewController(), root);
  EXPECT_TRUE(ui::Application::shared()->isIgnoringInteractionEvents());

  // A quarter of the way the old screen is squashed towards the middle: its left edge shows black.
  host.advance(ui::ViewController::kFlipDuration * 0.25);
  EXPECT_EQ(pixel(host.captureScreen(), {3, 240}), 0xFF000000u);
  // The centre still shows the coral root.
  EXPECT_GT(red(pixel(host.captureScreen(), {160, 240})), 0xC0);
  host.advance(ui::ViewController::kFlipDuration * 0.5);
  // Three quarters of the way through, the centre shows the teal modal, darkened or not, so its
  // red byte stays below 0x40.
  EXPECT_LT(red(pixel(host.captureScreen(), {160, 240})), 0x40);
  EXPECT_FALSE(presented);
  host.advance(ui::ViewController::kFlipDuration * 0.25 + 0.01);
  // The completion runs only once the full duration has passed.
  EXPECT_TRUE(presented);
  EXPECT_EQ(*log, (Log{"modal didLoad", "root willDisappear animated", "modal willAppear animated",
                       "root didDisappear animated", "modal didAppear animated"}));
  EXPECT_EQ(root->view()->superview(), nullptr);  // the covered screen leaves the window
  EXPECT_EQ(modal->view()->superview(), window);
  EXPECT_FALSE(ui::Application::shared()->isIgnoringInteractionEvents());
  // Once finished, the left edge shows the modal's exact colour, with no darkening left.
  EXPECT_EQ(pixel(host.captureScreen(), {3, 240}), argb(kModalColour));

  log->clear();
  bool dismissed = false;
  modal->dismissViewController(true, [&] { dismissed = true; });  // sent to the presented one
  EXPECT_EQ(*log, (Log{"modal willDisappear animated", "root willAppear animated"}));
  // The completion waits until 0.01 s before the end and comes by 0.01 s after it.
  host.advance(ui::ViewController::kFlipDuration - 0.01);
  EXPECT_FALSE(dismissed);
  host.advance(0.02);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(*log, (Log{"modal willDisappear animated", "root willAppear animated",
                       "modal didDisappear animated", "root didAppear animated"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(modal->presentingViewController(), nullptr);
  EXPECT_EQ(root->view()->superview(), window);
  EXPECT_EQ(modal->view()->superview(), nullptr);
  // The root's exact colour is back at the left edge.
  EXPECT_EQ(pixel(host.captureScreen(), {3, 240}), argb(kRootColour));
}

TEST_F(ControllerFixture, EveryStyleEndsWithTheRightScreenShown) {
  struct Case {
    ui::ModalTransitionStyle style;
    double duration;
  } cases[] = {{ui::ModalTransitionStyle::CoverVertical, ui::ViewController::kCoverDuration},
               {ui::ModalTransitionStyle::CrossDissolve, ui::ViewController::kDissolveDuration},
               {ui::ModalTransitionStyle::FlipHorizontal, ui::ViewController::kFlipDuration}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    auto modal = std::make_shared<RecordingController>("modal", log, kModalColour);
    modal->setModalTransitionStyle(c.style);
    int completions = 0;
    root->presentViewController(modal, true, [&] { ++completions; });
    // Half the duration gives no completion, and just past the full duration gives exactly one,
    // for every style.
    host.advance(c.duration / 2);
    EXPECT_EQ(completions, 0);
    host.advance(c.duration / 2 + 0.01);
    EXPECT_EQ(completions, 1);
    // (160,470) lies near the bottom edge of the 480-point screen.
    EXPECT_EQ(pixel(host.captureScreen(), {160, 470}), argb(kModalColour));
    root->dismissViewController(true, [&] { ++completions; });  // sent to the presenting one
    host.advance(c.duration + 0.01);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(pixel(host.captureScreen(), {160, 470}), argb(kRootColour));
    // The modal's alpha is back to 1 after every style, the dissolve included.
    EXPECT_EQ(modal->view()->alpha(), 1);
  }
}

TEST_F(ControllerFixture, CoverVerticalSlidesUpFromTheBottom) {
  auto modal = std::make_shared<RecordingController>("modal", log, kModalColour);
  // No style is set, and the test runs on the cover duration.
  root->presentViewController(modal, true);
  EXPECT_EQ(modal->view()->frame(), ui::Screen::main().bounds());  // the model is in place at once
  host.advance(ui::ViewController::kCoverDuration / 2);
  // The presentation frame is where the view is drawn right now, while frame() above already holds
  // the final place.
  const double y = modal->view()->presentationFrame().origin.y;
  EXPECT_GT(y, 0);
  EXPECT_LT(y, 480);
  // Halfway through, the top row still shows root while the bottom row already shows modal: the
  // modal rises from the bottom.
  EXPECT_EQ(pixel(host.captureScreen(), {160, 2}), argb(kRootColour));
  EXPECT_EQ(pixel(host.captureScreen(), {160, 478}), argb(kModalColour));
  // This runs the transition to its end.
  host.advance(1);
}

TEST_F(ControllerFixture, PresentingTwiceOrDismissingNothingIsRefused) {
  auto a = std::make_shared<RecordingController>("a", log);
  auto b = std::make_shared<RecordingController>("b", log);
  root->presentViewController(a, false);
  root->presentViewController(b, false);  // refused: root already presents a
  EXPECT_EQ(root->presentedViewController(), a);
  EXPECT_EQ(b->presentingViewController(), nullptr);
  a->presentViewController(b, false);  // a presents b in turn
  EXPECT_EQ(a->presentedViewController(), b);
  // Dismissing from root also takes away b, which a presented. The window then holds only root's
  // view.
  root->dismissViewController(false);  // takes both away
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(b->presentingViewController(), nullptr);
  EXPECT_EQ(window->subviews().size(), 1u);
  EXPECT_EQ(window->subviews()[0], root->view());
  bool called = false;
  // With nothing presented, the completion is not called.
  root->dismissViewController(false, [&] { called = true; });
  EXPECT_FALSE(called);
}

TEST_F(ControllerFixture, NavigationPushesAndPopsWithAppearanceCalls) {
  auto first = std::make_shared<RecordingController>("first", log, kRootColour);
  auto nav = ui::NavigationController::create(first);
  root->presentViewController(nav, false);
  EXPECT_EQ(first->navigationController(), nav);
  // The bar takes the top 44 points, leaving 480 - 44 = 436 for the content.
  EXPECT_EQ(first->view()->frame(), Rect(0, 44, 320, 436));  // under the bar
  EXPECT_FALSE(nav->navigationBar()->isHidden());
  EXPECT_TRUE(nav->toolbar()->isHidden());
  log->clear();

  auto second = std::make_shared<RecordingController>("second", log, kModalColour);
  // The push sends the appearance calls at once and ignores interaction until the slide ends.
  nav->pushViewController(second, true);
  EXPECT_EQ(nav->topViewController(), second);
  EXPECT_EQ(second->parentViewController(), nav);
  EXPECT_EQ(*log, (Log{"second didLoad", "first willDisappear animated", "second willAppear animated"}));
  host.advance(ui::NavigationController::kPushDuration / 2);
  // Halfway through, the pushed view is partway across the 320-point width.
  const double x = second->view()->presentationFrame().origin.x;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 320);
  EXPECT_TRUE(ui::Application::shared()->isIgnoringInteractionEvents());
  host.advance(ui::NavigationController::kPushDuration / 2 + 0.01);
  EXPECT_EQ(*log, (Log{"second didLoad", "first willDisappear animated", "second willAppear animated",
                       "first didDisappear animated", "second didAppear animated"}));
  EXPECT_EQ(first->view()->superview(), nullptr);
  EXPECT_EQ(second->view()->frame(), Rect(0, 44, 320, 436));
  EXPECT_FALSE(ui::Application::shared()->isIgnoringInteractionEvents());

  log->clear();
  // The pop returns the popped controller and clears its parent at once, before the animation
  // runs.
  EXPECT_EQ(nav->popViewController(true), second);
  EXPECT_EQ(second->parentViewController(), nullptr);
  host.advance(ui::NavigationController::kPushDuration + 0.01);
  EXPECT_EQ(*log, (Log{"second willDisappear animated", "first willAppear animated",
                       "second didDisappear animated", "first didAppear animated"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(first->view()->frame(), Rect(0, 44, 320, 436));
  EXPECT_EQ(second->view()->superview(), nullptr);
  // With only the root left, the pop returns nullptr and the stack keeps the root.
  EXPECT_EQ(nav->popViewController(true), nullptr);  // the root stays

  nav->pushViewController(second, false);
  nav->pushViewController(std::make_shared<RecordingController>("third", log), false);
  // Both controllers above the root, second and third, are returned.
  EXPECT_EQ(nav->popToRootViewController(false).size(), 2u);
  EXPECT_EQ(nav->topViewController(), first);
  EXPECT_EQ(first->view()->superview(), nav->view());
  nav->setToolbarHidden(false);
  // The shown toolbar takes another 44 points from the bottom: 436 - 44 = 392.
  EXPECT_EQ(first->view()->frame(), Rect(0, 44, 320, 392));
}

TEST_F(ControllerFixture, NavigationBarsHaveTheApplicationsLook) {
  auto first = std::make_shared<RecordingController>("first", log, gfx::Color::fromRGB255(0xFA, 0xF7, 0xF0));
  auto nav = ui::NavigationController::create(first);
  nav->setToolbarHidden(false);
  root->presentViewController(nav, false);
  // The capture is compared with the stored image "ui/navigation_bars".
  EXPECT_TRUE(matchesFixture(host.captureScreen(), "ui/navigation_bars"));
}

}  // namespace
