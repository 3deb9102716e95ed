// Hit testing: transforms, hidden and faint views, the interaction flag, and views outside their parent.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/ui_test_support.h"

namespace {

using gfx::Point;
using gfx::Rect;

struct RotatedTree {
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::View> square;  // 100 x 100 centred at (160, 240), turned 45 degrees clockwise
  std::shared_ptr<ui::View> corner;  // 20 x 20 at the square's own top left corner
};

RotatedTree makeRotatedTree() {
  RotatedTree t;
  t.window = ui_test::makeKeyWindow();
  t.square = std::make_shared<ui::View>(Rect(110, 190, 100, 100));
  t.square->setTransform(gfx::AffineTransform::rotation(M_PI / 4));
  t.corner = std::make_shared<ui::View>(Rect(0, 0, 20, 20));
  t.square->addSubview(t.corner);
  t.window->addSubview(t.square);
  return t;
}

TEST(HitTesting, FollowsTheRotation) {
  host::HeadlessHost host(1);
  RotatedTree t = makeRotatedTree();
  // Turned 45 degrees, the square is a diamond: its own top left corner points straight up, 70.7 points
  // above the centre; the corner view's centre, (-40, -40) from the square's centre, lands at (160, 183.4).
  struct Case {
    Point point;
    std::shared_ptr<ui::View> expected;
  } cases[] = {
      {{160, 183.5}, t.corner}, {{160, 240}, t.square}, {{160, 171}, t.corner},  // near the diamond's top tip
      {{115, 195}, t.window},  // inside the unturned frame's corner, outside the diamond
      {{205, 285}, t.window},  // the opposite corner of the unturned frame
      {{215, 240}, t.square},  // 55 points right: inside the diamond (half-diagonal 70.7)
      {{235, 240}, t.window},  // 75 points right: outside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ui_test::pointText(c.point));
    EXPECT_EQ(t.window->hitTest(c.point, nullptr), c.expected);
  }
}

TEST(HitTesting, SkipsHiddenFaintAndUntouchableViews) {
  host::HeadlessHost host(1);
  struct Case {
    const char* name;
    void (*change)(ui::View&);
    bool hitsChild;
  } cases[] = {
      {"plain", [](ui::View&) {}, true},
      {"hidden", [](ui::View& v) { v.setHidden(true); }, false},
      {"alpha 0.005", [](ui::View& v) { v.setAlpha(0.005); }, false},
      {"alpha 0.02", [](ui::View& v) { v.setAlpha(0.02); }, true},
      {"no interaction", [](ui::View& v) { v.setUserInteractionEnabled(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = ui_test::makeKeyWindow();
    auto parent = std::make_shared<ui::View>(Rect(0, 0, 200, 200));
    auto child = std::make_shared<ui::View>(Rect(50, 50, 50, 50));
    parent->addSubview(child);
    window->addSubview(parent);
    c.change(*child);
    EXPECT_EQ(window->hitTest({60, 60}, nullptr), c.hitsChild ? child : parent);
  }
}

TEST(HitTesting, ParentWithoutInteractionHidesItsSubviews) {
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  auto parent = std::make_shared<ui::View>(Rect(0, 0, 200, 200));
  auto child = std::make_shared<ui::View>(Rect(50, 50, 50, 50));
  parent->addSubview(child);
  window->addSubview(parent);
  parent->setUserInteractionEnabled(false);
  EXPECT_EQ(window->hitTest({60, 60}, nullptr), window);
}

TEST(HitTesting, ASubviewOutsideItsParentCannotBeHit) {
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  auto parent = std::make_shared<ui::View>(Rect(0, 0, 100, 100));
  auto outside = std::make_shared<ui::View>(Rect(150, 0, 50, 50));  // drawn (no clipping) but not touchable
  parent->addSubview(outside);
  window->addSubview(parent);
  EXPECT_EQ(window->hitTest({160, 10}, nullptr), window);
}

TEST(HitTesting, TopmostSiblingWinsAndScaleCounts) {
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  auto below = std::make_shared<ui::View>(Rect(0, 0, 100, 100));
  auto above = std::make_shared<ui::View>(Rect(40, 40, 20, 20));
  above->setTransform(gfx::AffineTransform::scaling(3, 3));  // covers 20..80 about its centre (50, 50)
  window->addSubview(below);
  window->addSubview(above);
  EXPECT_EQ(window->hitTest({25, 25}, nullptr), above);
  EXPECT_EQ(window->hitTest({15, 15}, nullptr), below);
  window->bringSubviewToFront(below);
  EXPECT_EQ(window->hitTest({25, 25}, nullptr), below);
}

TEST(HitTesting, UsesTheModelWhileAnAnimationMoves) {
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  auto v = std::make_shared<ui::View>(Rect(0, 0, 50, 50));
  window->addSubview(v);
  ui::beginAnimations("move");
  ui::setAnimationDuration(1);
  v->setCenter({225, 25});
  ui::commitAnimations();
  host.advance(0.1);
  EXPECT_LT(v->presentationCenter().x, 100);  // on screen it has hardly moved
  EXPECT_EQ(window->hitTest({225, 25}, nullptr), v);
  EXPECT_EQ(window->hitTest({25, 25}, nullptr), window);
}

}  // namespace
