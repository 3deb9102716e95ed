#include "platform/graphics/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/color.h"
#include "tests/graphics/drawing_test_support.h"

namespace {

using gfx::AffineTransform;
using gfx::Color;
using gfx::FillRule;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

constexpr double kPi = std::numbers::pi;

void expectRectNear(const Rect& actual, const Rect& expected, double eps = 1e-6) {
  EXPECT_NEAR(actual.minX(), expected.minX(), eps);
  EXPECT_NEAR(actual.minY(), expected.minY(), eps);
  EXPECT_NEAR(actual.maxX(), expected.maxX(), eps);
  EXPECT_NEAR(actual.maxY(), expected.maxY(), eps);
}

Point cubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
  const double m = 1 - t;
  return p0 * (m * m * m) + p1 * (3 * m * m * t) + p2 * (3 * m * t * t) + p3 * (t * t * t);
}

// Largest distance of the path's curves (sampled) from a circle.
double worstRadiusError(const Path& path, Point center, double radius) {
  double worst = 0;
  Point current;
  for (const Path::Element& e : path.elements()) {
    if (e.op == Path::Op::Cubic) {
      for (int i = 0; i <= 16; ++i) {
        const Point p = cubicAt(current, e.pts[0], e.pts[1], e.pts[2], i / 16.0);
        worst = std::max(worst, std::fabs(std::hypot(p.x - center.x, p.y - center.y) - radius));
      }
      current = e.pts[2];
    } else if (e.op != Path::Op::Close) {
      current = e.pts[0];
    }
  }
  return worst;
}

TEST(PathArc, SweepDirectionAndExtentFollowTheClockwiseFlag) {
  // Angles grow towards +y: on a y-down screen 0 is right and pi/2 is down.
  struct Case {
    double start, end;
    bool clockwise;
    Rect bounds;  // of an arc of radius 10 around (0, 0)
  } cases[] = {
      {0, kPi / 2, false, Rect(0, 0, 10, 10)},        // right to bottom through the lower right
      {0, kPi / 2, true, Rect(-10, -10, 20, 20)},     // the other three quarters
      {kPi / 2, 0, true, Rect(0, 0, 10, 10)},         // back the short way
      {3 * kPi / 2, 0, false, Rect(0, -10, 10, 10)},  // top to right, the overlay panel's corner
      {0, 2 * kPi, false, Rect(-10, -10, 20, 20)},    // full circle
      {0, 6 * kPi, false, Rect(-10, -10, 20, 20)},    // more than a turn is a full circle
      {kPi, 0, false, Rect(-10, -10, 20, 10)},        // wraps: left, up, right
      {0, -kPi / 2, true, Rect(0, -10, 10, 10)},      // decreasing angle through the upper right
      {-kPi / 2, -kPi / 2 + 4 * kPi, false, Rect(-10, -10, 20, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end << (c.clockwise ? " clockwise" : ""));
    Path p;
    p.addArc({0, 0}, 10, c.start, c.end, c.clockwise);
    expectRectNear(p.boundingBox(), c.bounds, 1e-3);
    EXPECT_LT(worstRadiusError(p, {0, 0}, 10), 10 * 3e-4);
    const Point end = p.currentPoint();
    double endAngle = c.end;
    EXPECT_NEAR(end.x, 10 * std::cos(endAngle), 1e-9);
    EXPECT_NEAR(end.y, 10 * std::sin(endAngle), 1e-9);
  }
}

TEST(PathArc, StartsASubpathOnAnEmptyPathAndJoinsWithALineOtherwise) {
  Path empty;
  empty.addArc({5, 5}, 2, 0, kPi, false);
  ASSERT_FALSE(empty.elements().empty());
  EXPECT_EQ(empty.elements()[0].op, Path::Op::Move);
  EXPECT_EQ(empty.elements()[0].pts[0], (Point{7, 5}));

  Path joined;
  joined.moveTo({0, 0});
  joined.addArc({5, 5}, 2, 0, kPi, false);
  EXPECT_EQ(joined.elements()[1].op, Path::Op::Line);
  EXPECT_EQ(joined.elements()[1].pts[0], (Point{7, 5}));

  Path zeroSweep;
  zeroSweep.addArc({0, 0}, 3, 1, 1, false);
  ASSERT_EQ(zeroSweep.elements().size(), 1u);
  EXPECT_EQ(zeroSweep.elements()[0].op, Path::Op::Move);

  Path invalid;
  invalid.addArc({0, 0}, -1, 0, 1, false);
  invalid.addArc({0, 0}, NAN, 0, 1, false);
  EXPECT_TRUE(invalid.isEmpty());
}

TEST(PathArcToPoint, RoundsACornerTangentToBothLegs) {
  Path p;
  p.moveTo({0, 0});
  p.addArcToPoint({10, 0}, {10, 10}, 3);
  // A line to the first tangent point, then a quarter arc around (7, 3) ending on the second leg.
  ASSERT_GE(p.elements().size(), 3u);
  EXPECT_EQ(p.elements()[1].op, Path::Op::Line);
  EXPECT_NEAR(p.elements()[1].pts[0].x, 7, 1e-9);
  EXPECT_NEAR(p.elements()[1].pts[0].y, 0, 1e-9);
  EXPECT_NEAR(p.currentPoint().x, 10, 1e-9);
  EXPECT_NEAR(p.currentPoint().y, 3, 1e-9);
  EXPECT_LT(worstRadiusError(p, {7, 3}, 3), 1e-3);
  expectRectNear(p.boundingBox(), Rect(0, 0, 10, 3), 1e-6);
}

TEST(PathArcToPoint, ObtuseAndReflexTurnsUseTheShortArc) {
  // A 135-degree corner (45-degree turn): the arc is an eighth of a circle.
  Path p;
  p.moveTo({0, 0});
  p.addArcToPoint({10, 0}, {20, -10}, 4);
  const double half = (3 * kPi / 4) / 2;
  const double d = 4 / std::tan(half);
  EXPECT_NEAR(p.elements()[1].pts[0].x, 10 - d, 1e-9);
  EXPECT_NEAR(p.currentPoint().x, 10 + d * std::cos(kPi / 4), 1e-9);
  EXPECT_NEAR(p.currentPoint().y, -d * std::sin(kPi / 4), 1e-9);
  const Point center{10 - d, -4};
  EXPECT_LT(worstRadiusError(p, center, 4), 1e-3);
}

TEST(PathArcToPoint, DegenerateInputsDrawLines) {
  struct Case {
    const char* name;
    Point tangent, end;
    double radius;
  } cases[] = {
      {"collinear", {10, 0}, {20, 0}, 3},
      {"back along the leg", {10, 0}, {5, 0}, 3},
      {"zero radius", {10, 0}, {10, 10}, 0},
      {"end on the corner", {10, 0}, {10, 0}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Path p;
    p.moveTo({0, 0});
    p.addArcToPoint(c.tangent, c.end, c.radius);
    ASSERT_EQ(p.elements().size(), 2u);
    EXPECT_EQ(p.elements()[1].op, Path::Op::Line);
    EXPECT_EQ(p.currentPoint(), c.tangent);
  }
  Path empty;
  empty.addArcToPoint({4, 4}, {8, 0}, 2);
  ASSERT_EQ(empty.elements().size(), 1u);
  EXPECT_EQ(empty.elements()[0].op, Path::Op::Move);
}

TEST(PathShapes, EllipseAndRoundedRectHaveExactBoundsAndCorners) {
  Path ellipse;
  ellipse.addEllipseInRect(Rect(10, 20, 40, 20));
  EXPECT_EQ(ellipse.elements()[0].pts[0], (Point{50, 30}));
  EXPECT_EQ(ellipse.elements().back().op, Path::Op::Close);
  expectRectNear(ellipse.boundingBox(), Rect(10, 20, 40, 20), 1e-9);
  EXPECT_TRUE(ellipse.contains({30, 30}));
  EXPECT_TRUE(ellipse.contains({49.5, 30}));
  EXPECT_FALSE(ellipse.contains({12, 22}));  // inside the rect's corner, outside the ellipse

  Path rounded;
  rounded.addRoundedRect(Rect(0, 0, 100, 50), 10, 10);
  expectRectNear(rounded.boundingBox(), Rect(0, 0, 100, 50), 1e-9);
  EXPECT_FALSE(rounded.contains({1, 1}));
  EXPECT_TRUE(rounded.contains({5, 5}));  // 5,5 is 7.07 from the corner centre (10,10): inside radius 10
  EXPECT_TRUE(rounded.contains({50, 0.5}));
  EXPECT_FALSE(rounded.contains({99.5, 49.5}));

  // Radii larger than half the sides are clamped: the shape becomes a stadium.
  Path clamped;
  clamped.addRoundedRect(Rect(0, 0, 100, 20), 50, 50);
  expectRectNear(clamped.boundingBox(), Rect(0, 0, 100, 20), 1e-9);
  EXPECT_FALSE(clamped.contains({2, 2}));
  EXPECT_TRUE(clamped.contains({50, 10}));

  Path square;
  square.addRoundedRect(Rect(0, 0, 10, 10), 0, 5);
  Path plain;
  plain.addRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(square, plain);
}

TEST(PathShapes, ShapesTurnTheSameWaySoNestedOnesAddUpUnderNonZero) {
  // A rect inside a rect, an ellipse inside a rounded rect: all turn the same way, so non-zero fills
  // the inner area and even-odd leaves a hole.
  Path p;
  p.addRect(Rect(0, 0, 100, 100));
  p.addEllipseInRect(Rect(20, 20, 60, 60));
  p.addRoundedRect(Rect(200, 0, 100, 100), 8, 8);
  p.addRect(Rect(240, 40, 20, 20));
  for (Point inner : {Point{50, 50}, Point{250, 50}}) {
    EXPECT_TRUE(p.contains(inner, FillRule::NonZero));
    EXPECT_FALSE(p.contains(inner, FillRule::EvenOdd));
  }
  for (Point ring : {Point{5, 50}, Point{210, 50}}) {
    EXPECT_TRUE(p.contains(ring, FillRule::NonZero));
    EXPECT_TRUE(p.contains(ring, FillRule::EvenOdd));
  }
}

TEST(PathBounds, CurveExtremesNotControlPoints) {
  Path cubic;
  cubic.moveTo({0, 0});
  cubic.curveTo({0, 100}, {100, 100}, {100, 0});
  expectRectNear(cubic.boundingBox(), Rect(0, 0, 100, 75));
  expectRectNear(cubic.controlPointBounds(), Rect(0, 0, 100, 100));

  // An S-curve whose x overshoots both ends.
  Path s;
  s.moveTo({0, 0});
  s.curveTo({90, 0}, {-70, 10}, {20, 10});
  // x'(t) = 0 at t = (500 -+ sqrt(70000)) / 1000, where x is about 28.5 and -8.5.
  const Rect b = s.boundingBox();
  EXPECT_NEAR(b.maxX(), 28.52, 0.01);
  EXPECT_NEAR(b.minX(), -8.52, 0.01);
  EXPECT_EQ(b.minY(), 0);
  EXPECT_EQ(b.maxY(), 10);

  Path quad;
  quad.moveTo({0, 0});
  quad.quadTo({50, 100}, {100, 0});
  expectRectNear(quad.boundingBox(), Rect(0, 0, 100, 50));

  EXPECT_TRUE(Path().boundingBox().isNull());
  Path moveOnly;
  moveOnly.moveTo({3, 4});
  expectRectNear(moveOnly.boundingBox(), Rect(3, 4, 0, 0));
}

TEST(PathContains, NonZeroAndEvenOddRules) {
  // A pentagram: the centre has winding 2.
  const Path star = drawing_test::pentagram({50, 50}, 40);
  EXPECT_TRUE(star.contains({50, 50}, FillRule::NonZero));
  EXPECT_FALSE(star.contains({50, 50}, FillRule::EvenOdd));
  EXPECT_TRUE(star.contains({50, 15}, FillRule::EvenOdd));  // in a point of the star
  EXPECT_FALSE(star.contains({5, 5}, FillRule::NonZero));

  // An inner rect drawn the opposite way cancels under both rules.
  Path ring;
  ring.addRect(Rect(0, 0, 100, 100));
  const Point reversed[] = {{20, 20}, {20, 80}, {80, 80}, {80, 20}};
  ring.addLines(reversed, 4);
  ring.close();
  EXPECT_FALSE(ring.contains({50, 50}, FillRule::NonZero));
  EXPECT_FALSE(ring.contains({50, 50}, FillRule::EvenOdd));
  EXPECT_TRUE(ring.contains({10, 50}, FillRule::NonZero));

  // Open subpaths are filled as if closed; a lone move fills nothing.
  Path open;
  const Point triangle[] = {{0, 0}, {100, 0}, {0, 100}};
  open.addLines(triangle, 3);
  EXPECT_TRUE(open.contains({20, 20}));
  EXPECT_FALSE(open.contains({80, 80}));
  Path lone;
  lone.moveTo({1, 1});
  EXPECT_FALSE(lone.contains({1, 1}));
  EXPECT_FALSE(ring.contains({NAN, 1}));

  // Curves are flattened finely: a point just inside a circle's edge counts.
  Path circle;
  circle.addEllipseInRect(Rect(-100, -100, 200, 200));
  EXPECT_TRUE(circle.contains({99.8 * std::cos(0.4), 99.8 * std::sin(0.4)}));
  EXPECT_FALSE(circle.contains({100.2 * std::cos(0.4), 100.2 * std::sin(0.4)}));
}

TEST(PathTransform, TransformCopyAndAppend) {
  Path original;
  original.addRect(Rect(0, 0, 10, 20));
  Path copy = original;
  copy.transform(AffineTransform::rotation(kPi / 2));
  // The copy turned a quarter (clockwise on screen); the original is untouched.
  expectRectNear(copy.boundingBox(), Rect(-20, 0, 20, 10), 1e-9);
  expectRectNear(original.boundingBox(), Rect(0, 0, 10, 20));

  Path moved =
      original.transformed(AffineTransform::translation(5, 5).concat(AffineTransform::scaling(2, 2)));
  expectRectNear(moved.boundingBox(), Rect(10, 10, 20, 40));
  EXPECT_TRUE(moved.contains({15, 15}));
  EXPECT_FALSE(moved.contains({5, 5}));

  Path curve;
  curve.addEllipseInRect(Rect(0, 0, 10, 10));
  expectRectNear(curve.transformed(AffineTransform::scaling(3, 1)).boundingBox(), Rect(0, 0, 30, 10), 1e-9);

  Path both = original;
  both.append(moved);
  EXPECT_EQ(both.elements().size(), original.elements().size() + moved.elements().size());
  expectRectNear(both.boundingBox(), Rect(0, 0, 30, 50));
  EXPECT_TRUE(both.contains({2, 2}));
  EXPECT_TRUE(both.contains({25, 45}));
}

TEST(ColorHSV, ConvertsBothWays) {
  struct Case {
    Color rgb;
    double hue, saturation, value;
  } cases[] = {
      {{1, 0, 0, 1}, 0, 1, 1},
      {{0, 1, 0, 1}, 120, 1, 1},
      {{0, 0, 1, 1}, 240, 1, 1},
      {{1, 1, 0, 1}, 60, 1, 1},
      {{1, 0, 1, 1}, 300, 1, 1},
      {{0.5, 0.5, 0.5, 1}, 0, 0, 0.5},
      {{0, 0, 0, 1}, 0, 0, 0},
      {{1, 1, 1, 1}, 0, 0, 1},
      {{0.4, 0.2, 0.1, 1}, 20, 0.75, 0.4},
      {{0.1, 0.2, 0.4, 0.5}, 220, 0.75, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b);
    const Color::HSV hsv = c.rgb.toHSV();
    EXPECT_NEAR(hsv.hue, c.hue, 1e-9);
    EXPECT_NEAR(hsv.saturation, c.saturation, 1e-9);
    EXPECT_NEAR(hsv.value, c.value, 1e-9);
    EXPECT_EQ(hsv.alpha, c.rgb.a);
    const Color back = Color::fromHSV(c.hue, c.saturation, c.value, c.rgb.a);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-9);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-9);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-9);
    EXPECT_EQ(back.a, c.rgb.a);
  }
  // Hue wraps; out-of-range saturation and value are clamped.
  EXPECT_EQ(Color::fromHSV(360, 1, 1), Color::fromHSV(0, 1, 1));
  EXPECT_EQ(Color::fromHSV(-120, 1, 1), Color::fromHSV(240, 1, 1));
  EXPECT_EQ(Color::fromHSV(0, 2, 3), (Color{1, 0, 0, 1}));
  EXPECT_EQ(Color::fromHSV(NAN, 0, 1), (Color{1, 1, 1, 1}));
}

}  // namespace
