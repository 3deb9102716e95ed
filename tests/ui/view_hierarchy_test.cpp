// Geometry, hierarchy, tags, coordinate conversion, autoresizing and layout of views.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/ui_test_support.h"

namespace {

using gfx::Point;
using gfx::Rect;
using gfx::Size;

// The tolerance absorbs the tiny rounding left by quarter-turn rotations.
void expectNear(Point a, Point b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}
void expectNear(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.origin.x, b.origin.x, 1e-9);
  EXPECT_NEAR(a.origin.y, b.origin.y, 1e-9);
  EXPECT_NEAR(a.size.width, b.size.width, 1e-9);
  EXPECT_NEAR(a.size.height, b.size.height, 1e-9);
}

TEST(ViewGeometry, FrameBoundsAndCentreStayConsistent) {
  auto v = std::make_shared<ui::View>(Rect(10, 20, 100, 50));
  EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
  // The centre is the origin plus half the size: (10 + 50, 20 + 25) = (60,45).
  EXPECT_EQ(v->center(), (Point{60, 45}));
  v->setCenter({100, 100});
  // The size is kept and the origin becomes the centre minus half the size: (100 - 50, 100 - 25).
  EXPECT_EQ(v->frame(), Rect(50, 75, 100, 50));
  v->setBounds(Rect(0, 0, 40, 40));  // grows or shrinks about the centre
  // A 40x40 size about the centre (100,100) puts the origin at (80,80).
  EXPECT_EQ(v->frame(), Rect(80, 80, 40, 40));
}

TEST(ViewGeometry, TransformTurnsAndScalesAboutTheCentre) {
  auto v = std::make_shared<ui::View>(Rect(0, 0, 100, 50));
  v->setTransform(gfx::AffineTransform::rotation(M_PI / 2));
  // A 100x50 view turned about its centre (50,25) has a 50x100 bounding box centred there.
  expectNear(v->frame(), Rect(25, -25, 50, 100));  // the bounding box of the turned view
  EXPECT_EQ(v->center(), (Point{50, 25}));
  v->setTransform(gfx::AffineTransform::scaling(2, 2));
  // Doubling gives 200x100 about the same centre (50,25).
  expectNear(v->frame(), Rect(-50, -25, 200, 100));
  v->setFrame(Rect(0, 0, 100, 100));  // with a scale, the frame still sets the size the bounds have
  EXPECT_EQ(v->bounds().size, (Size{50, 50}));
}

TEST(ViewHierarchy, OrderingOperationsKeepEveryViewOnce) {
  auto parent = std::make_shared<ui::View>(Rect(0, 0, 10, 10));
  std::vector<std::shared_ptr<ui::View>> v;
  for (int i = 0; i < 4; ++i) {
    v.push_back(std::make_shared<ui::View>());
    v.back()->setTag(i + 1);
  }
  // Tags are read from the first subview to the last. The first is the back-most, as insertSubview
  // at index 0 and bringSubviewToFront show.
  auto tags = [&] {
    std::string s;
    for (const auto& sub : parent->subviews()) s += std::to_string(sub->tag());
    return s;
  };
  parent->addSubview(v[0]);
  parent->addSubview(v[1]);
  parent->insertSubview(v[2], 0);
  EXPECT_EQ(tags(), "312");
  parent->insertSubviewAbove(v[3], v[2]);
  EXPECT_EQ(tags(), "3412");
  parent->insertSubviewBelow(v[2], v[1]);  // moves within the same superview
  // v[2] is first taken out of "3412", leaving "412", and then placed below v[1]: "4132".
  EXPECT_EQ(tags(), "4132");
  parent->insertSubviewAbove(v[3], v[2]);
  // "132" without v[3], then v[3] placed above v[2]: "1342".
  EXPECT_EQ(tags(), "1342");
  parent->bringSubviewToFront(v[0]);
  // v[0] moves from the back to the end: "3421".
  EXPECT_EQ(tags(), "3421");
  parent->sendSubviewToBack(v[1]);
  // v[1] moves to the back: "2341".
  EXPECT_EQ(tags(), "2341");
  parent->addSubview(v[2]);  // adding again moves it to the front
  // v[2] moves to the end: "2413".
  EXPECT_EQ(tags(), "2413");
  v[3]->removeFromSuperview();
  EXPECT_EQ(tags(), "213");
  EXPECT_EQ(v[3]->superview(), nullptr);
  EXPECT_EQ(v[0]->superview(), parent);
}

TEST(ViewHierarchy, MovingAViewToAnotherSuperviewTakesItFromTheFirst) {
  auto a = std::make_shared<ui::View>(), b = std::make_shared<ui::View>(),
       child = std::make_shared<ui::View>();
  a->addSubview(child);
  b->addSubview(child);
  EXPECT_TRUE(a->subviews().empty());
  ASSERT_EQ(b->subviews().size(), 1u);
  EXPECT_EQ(child->superview(), b);
}

TEST(ViewHierarchy, RefusesCycles) {
  // The first add nests b in a. The second is refused because a is b's ancestor, and the third
  // because a view cannot hold itself.
  auto a = std::make_shared<ui::View>(), b = std::make_shared<ui::View>();
  a->addSubview(b);
  b->addSubview(a);
  a->addSubview(a);
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_EQ(a->subviews().size(), 1u);
  EXPECT_TRUE(b->subviews().empty());
}

TEST(ViewHierarchy, SuperviewLinkIsWeakAndSubviewsAreOwned) {
  std::weak_ptr<ui::View> child;
  std::shared_ptr<ui::View> orphan;
  {
    auto parent = std::make_shared<ui::View>();
    auto c = std::make_shared<ui::View>();
    parent->addSubview(c);
    child = c;
    orphan = std::make_shared<ui::View>();
    c->addSubview(orphan);
  }
  // Only parent held c once c went out of scope, so c is destroyed with parent.
  EXPECT_TRUE(child.expired());  // the parent owned it
  // The orphan is kept alive by the outer pointer. Its superview, c, is gone, and the link reads
  // nullptr rather than keeping c alive.
  EXPECT_EQ(orphan->superview(), nullptr);
}

TEST(ViewHierarchy, ViewWithTagSearchesSelfThenDepthFirst) {
  auto root = std::make_shared<ui::View>();
  auto a = std::make_shared<ui::View>(), b = std::make_shared<ui::View>(),
       deep = std::make_shared<ui::View>();
  root->setTag(1);
  a->setTag(2);
  deep->setTag(5);
  b->setTag(5);
  root->addSubview(a);
  root->addSubview(b);
  a->addSubview(deep);
  EXPECT_EQ(root->viewWithTag(1), root);
  // The root is checked first. Then each subview's whole subtree is searched in subview order, so
  // deep, under a, is found before b.
  EXPECT_EQ(root->viewWithTag(5), deep);  // the first subview's subtree is searched first
  EXPECT_EQ(root->viewWithTag(9), nullptr);
}

TEST(ViewGeometry, ConvertsPointsAndRectsBetweenTransformedViews) {
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  auto a = std::make_shared<ui::View>(Rect(100, 100, 100, 100));
  a->setTransform(gfx::AffineTransform::rotation(M_PI / 2));
  auto b = std::make_shared<ui::View>(Rect(10, 10, 20, 20));
  a->addSubview(b);
  window->addSubview(a);
  auto c = std::make_shared<ui::View>(Rect(0, 0, 50, 50));
  c->setBounds(Rect(5, 5, 50, 50));  // a scrolled bounds origin shifts its content
  window->addSubview(c);

  // b's origin is a's (10,10): (-40,-40) from a's centre (150,150), turned a quarter clockwise: (40,-40).
  expectNear(b->convertPointToView({0, 0}, nullptr), Point{190, 110});
  expectNear(b->convertPointFromView({190, 110}, nullptr), Point{0, 0});
  // c sits at the window origin with its bounds origin at (5,5), so the window point (190,110)
  // becomes (195,115) in c.
  expectNear(b->convertPointToView({0, 0}, c.get()), Point{195, 115});
  expectNear(c->convertPointToView({195, 115}, b.get()), Point{0, 0});
  // b's x axis turns onto the window's +y axis: (20,0) maps to (190,130) and (0,10) to (180,110).
  // The box is therefore 10 wide and 20 high.
  expectNear(b->convertRectToView(Rect(0, 0, 20, 10), nullptr), Rect(180, 110, 10, 20));
  expectNear(window->convertRectFromView(Rect(0, 0, 20, 10), b.get()), Rect(180, 110, 10, 20));
}

struct AutoresizeCase {
  unsigned mask;
  Rect expected;  // the child's frame after the parent grows from 100x100 to 200x150
};

TEST(ViewLayout, AutoresizingSharesTheChangeAmongFlexibleParts) {
  // The child starts with margins of 10 left, 60 right, 20 top and 40 bottom, and the parent grows
  // by 100 in width and 50 in height. A single flexible part takes the whole change, so a flexible
  // left margin moves x to 110. Several flexible parts share the change in proportion to their
  // sizes: top and bottom margins of 20 and 40 split 50 so that y becomes 20 + 50 × 20/60. With
  // only the right margin flexible, or nothing flexible, the frame stays as it was.
  const AutoresizeCase cases[] = {
      {ui::AutoresizingNone, Rect(10, 20, 30, 40)},
      {ui::FlexibleLeftMargin, Rect(110, 20, 30, 40)},
      {ui::FlexibleWidth, Rect(10, 20, 130, 40)},
      {ui::FlexibleRightMargin, Rect(10, 20, 30, 40)},
      {ui::FlexibleTopMargin | ui::FlexibleBottomMargin, Rect(10, 20 + 50.0 * 20 / 60, 30, 40)},
      {ui::FlexibleWidth | ui::FlexibleHeight, Rect(10, 20, 130, 90)},
      // Margins 10 and 60 around a width of 30: a change of 100 goes 10:30:60.
      {ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin, Rect(20, 20, 60, 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    auto parent = std::make_shared<ui::View>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<ui::View>(Rect(10, 20, 30, 40));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    parent->setFrame(Rect(0, 0, 200, 150));
    expectNear(child->frame(), c.expected);
  }
}

TEST(ViewLayout, LayoutRunsOnceWhenNeededBeforeAFrame) {
  struct CountingLayout : ui::View {
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
  };
  host::HeadlessHost host(1);
  auto window = ui_test::makeKeyWindow();
  auto v = std::make_shared<CountingLayout>(Rect(0, 0, 10, 10));
  window->addSubview(v);
  host.captureScreen();
  // The first capture lays out the newly added view once. A second capture with nothing changed
  // does not lay it out again.
  EXPECT_EQ(v->layouts, 1);
  host.captureScreen();
  EXPECT_EQ(v->layouts, 1);
  v->setNeedsLayout();
  v->setNeedsLayout();
  host.captureScreen();
  // Two requests made before one frame lead to a single layout.
  EXPECT_EQ(v->layouts, 2);
  v->setBounds(Rect(0, 0, 20, 20));  // a new size lays out again
  v->layoutIfNeeded();
  // layoutIfNeeded lays out at once, with no capture needed.
  EXPECT_EQ(v->layouts, 3);
}

TEST(ViewGeometry, PlacesContentByMode) {
  const Rect bounds(0, 0, 100, 50);
  const Size content{20, 20};
  EXPECT_EQ(ui::placeContent(ui::ContentMode::ScaleToFill, content, bounds), bounds);
  // The smaller scale, 50/20 = 2.5, gives 50x50, centred across the 100-point width at x 25.
  EXPECT_EQ(ui::placeContent(ui::ContentMode::ScaleAspectFit, content, bounds), Rect(25, 0, 50, 50));
  // The larger scale, 100/20 = 5, gives 100x100, centred across the 50-point height at y -25.
  EXPECT_EQ(ui::placeContent(ui::ContentMode::ScaleAspectFill, content, bounds), Rect(0, -25, 100, 100));
  // Unscaled and centred: (100 - 20)/2 = 40 and (50 - 20)/2 = 15.
  EXPECT_EQ(ui::placeContent(ui::ContentMode::Center, content, bounds), Rect(40, 15, 20, 20));
  EXPECT_EQ(ui::placeContent(ui::ContentMode::BottomRight, content, bounds), Rect(80, 30, 20, 20));
  EXPECT_EQ(ui::placeContent(ui::ContentMode::Top, content, bounds), Rect(40, 0, 20, 20));
  // An empty content size gives the whole bounds.
  EXPECT_EQ(ui::placeContent(ui::ContentMode::ScaleAspectFit, Size{0, 0}, bounds), bounds);
}

}  // namespace
