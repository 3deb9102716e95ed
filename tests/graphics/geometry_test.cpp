/*
 * Unit tests for the geometry value types and Path, each comparing small hand-worked values:
 * rectangles that standardise negative sizes, intersect, unite, contain half-open and inset;
 * transforms whose concatenation order, inversion and rotation direction are pinned down; and a
 * Path that inserts implicit move elements and measures the bounds of its control points. The
 * expected numbers are traced in the comments beside each check, so a change in any convention
 * shows up as a specific failed value.
 */
#include "platform/graphics/geometry.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/graphics/path.h"

namespace {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;

TEST(Rect, StandardizesNegativeSizes) {
  // A negative size moves the origin back by that amount: x 10 - 4 = 6, y 20 - 6 = 14, and both
  // sizes become positive.
  const Rect r = Rect(10, 20, -4, -6).standardized();
  EXPECT_EQ(r, Rect(6, 14, 4, 6));
  // The centre is taken from the standardised rect: 6 + 4 / 2 = 8, 14 + 6 / 2 = 17.
  EXPECT_EQ(Rect(10, 20, -4, -6).center(), (Point{8, 17}));
}

TEST(Rect, IntersectionAndUnion) {
  const Rect a(0, 0, 10, 10), b(5, 5, 10, 10), far(20, 20, 1, 1);
  EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
  EXPECT_TRUE(a.intersection(far).isNull());
  EXPECT_FALSE(a.intersects(far));
  EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
  // A null rect adds nothing to a union, so it can start an accumulation of rects.
  EXPECT_EQ(Rect::null().unionWith(b), b);
}

TEST(Rect, ContainsIsHalfOpenAndInsetCanVanish) {
  const Rect a(0, 0, 10, 10);
  EXPECT_TRUE(a.contains(Point{0, 0}));
  // The right edge x = 10 lies outside: containment includes the minimum edges and excludes the
  // maximum ones.
  EXPECT_FALSE(a.contains(Point{10, 5}));
  EXPECT_TRUE(a.contains(Rect(2, 2, 8, 8)));
  EXPECT_EQ(a.insetBy(2, 3), Rect(2, 3, 6, 4));
  // Insetting 6 from both sides of a 10-wide rect would leave width -2; the result must be null,
  // not a negative size.
  EXPECT_TRUE(a.insetBy(6, 0).isNull());
  // Rounding is outward on both edges: x 0.5..1.7 becomes 0..2, y 0.25..1.25 becomes 0..2.
  EXPECT_EQ(Rect(0.5, 0.25, 1.2, 1).integral(), Rect(0, 0, 2, 2));
}

TEST(AffineTransform, ConcatOrderAndInverse) {
  // Scale first, then move: (1,1) -> (2,2) -> (12,2).
  const AffineTransform t = AffineTransform::scaling(2, 2).concat(AffineTransform::translation(10, 0));
  EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 2}));
  // translated() applies the translation before the existing transform.
  EXPECT_EQ(AffineTransform::scaling(2, 2).translated(10, 0).apply(Point{1, 1}), (Point{22, 2}));
  // The inverse undoes both steps, within a floating tolerance rather than exactly.
  const Point back = t.inverted().apply(Point{12, 2});
  EXPECT_NEAR(back.x, 1, 1e-12);
  EXPECT_NEAR(back.y, 1, 1e-12);
  // A singular transform is returned unchanged instead of producing infinities.
  const AffineTransform flat = AffineTransform::scaling(0, 1);
  EXPECT_EQ(flat.inverted(), flat);
}

TEST(AffineTransform, RotationTurnsClockwiseOnScreen) {
  const Point p = AffineTransform::rotation(std::numbers::pi / 2).apply(Point{1, 0});
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  const Rect box = AffineTransform::rotation(std::numbers::pi / 4).apply(Rect(-1, -1, 2, 2));
  // A 2 x 2 square turned by 45 degrees has a bounding box as wide as its diagonal, 2 times the
  // square root of 2.
  EXPECT_NEAR(box.width(), 2 * std::numbers::sqrt2, 1e-12);
}

TEST(Path, ImplicitSubpathsAndBounds) {
  gfx::Path p;
  p.lineTo({5, 5});  // no move: starts at the current point (0,0)
  p.close();
  p.quadTo({10, -2}, {3, 3});
  // Five elements: an implicit Move to (0, 0), the Line, the Close, a second implicit Move after
  // the close, then the Quad.
  ASSERT_EQ(p.elements().size(), 5u);
  EXPECT_EQ(p.elements()[0].op, gfx::Path::Op::Move);
  EXPECT_EQ(p.elements()[3].op, gfx::Path::Op::Move);
  // Bounds cover every point given, the quad control point included: x from 0 to 10, y from -2 to
  // 5, so height 7.
  EXPECT_EQ(p.controlPointBounds(), Rect(0, -2, 10, 7));
  // An empty path has no points, so its bounds are null rather than a zero rect at the origin.
  EXPECT_TRUE(gfx::Path().controlPointBounds().isNull());
  gfx::Path moved = p.transformed(AffineTransform::translation(1, 1));
  // The last point (3, 3) translated by (1, 1).
  EXPECT_EQ(moved.currentPoint(), (Point{4, 4}));
}

}  // namespace
