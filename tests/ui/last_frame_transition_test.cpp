// A transition added after the content changed turns from what the last frame showed: the system swaps
// a container's content first and then adds a push to it.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/compositor.h"
#include "tests/ui/ui_test_support.h"

namespace {

using gfx::Rect;
using ui_test::pixel;

const gfx::Color kOld = gfx::Color::fromRGB255(0xF2, 0x66, 0x5A);
const gfx::Color kNew = gfx::Color::fromRGB255(0x2F, 0xA7, 0xA0);

std::shared_ptr<ui::View> filled(const gfx::Color& colour) {
  auto v = std::make_shared<ui::View>(Rect(0, 0, 320, 200));
  v->setBackgroundColor(colour);
  return v;
}

TEST(LastFrameTransition, PushAfterSwappingContentSlidesTheOldContentOut) {
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  auto container = std::make_shared<ui::View>(Rect(0, 100, 320, 200));
  window->addSubview(container);
  auto oldContent = filled(kOld);
  container->addSubview(oldContent);
  host.captureScreen();  // the frame the user saw

  bool done = false;
  oldContent->removeFromSuperview();
  container->insertSubview(filled(kNew), 0);
  container->addTransition({ui::TransitionKind::Push, ui::Edge::Right, 0.4, ui::AnimationCurve::EaseInOut},
                           [&](bool finished) { done = finished; });
  oldContent.reset();
  host.advance(0.2);  // half way (ease-in-out is symmetric): the old content covers the left half
  gfx::ImagePtr frame = host.captureScreen();
  EXPECT_EQ(pixel(frame, {80, 200}), 0xFFF2665Au);
  EXPECT_EQ(pixel(frame, {240, 200}), 0xFF2FA7A0u);
  host.advance(0.21);
  EXPECT_TRUE(done);
  frame = host.captureScreen();
  EXPECT_EQ(pixel(frame, {80, 200}), 0xFF2FA7A0u);
}

TEST(LastFrameTransition, AViewHiddenInTheLastFrameTurnsFromNothing) {
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  auto view = filled(kOld);
  view->setHidden(true);
  window->addSubview(view);
  host.captureScreen();
  view->setHidden(false);
  view->addTransition({ui::TransitionKind::Fade, ui::Edge::Left, 1, ui::AnimationCurve::Linear});
  host.advance(0.5);
  // Half faded in from nothing over the black behind the window: half of the colour.
  const uint32_t p = pixel(host.captureScreen(), {100, 100});
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0xF2 / 2, 2);
  host.advance(1);
}

TEST(LastFrameTransition, ARemovedViewIsReleasedAfterTheNextFrame) {
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  std::weak_ptr<ui::View> weak;
  {
    auto child = filled(kOld);
    weak = child;
    window->addSubview(child);
    host.captureScreen();
    child->removeFromSuperview();
  }
  EXPECT_FALSE(weak.expired());  // still what the last frame showed
  window->setNeedsComposite();
  host.captureScreen();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
