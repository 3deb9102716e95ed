// Rect, point and transform arithmetic, colours and the transform/size dictionaries.
#include "foundation/ui/rect_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ui/colors.h"

namespace {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

// Each call rewrites the rect in place and returns the scale; fit uses the smaller ratio and fill
// the larger, and the result is centred in the bounds, ignoring the rect's own origin.
TEST(RectArithmetic, AspectFitAndFillPlaceAndAnswerTheScale) {
  struct Case {
    Rect rect, bounds;
    bool fill;
    Rect expected;
    double scale;
  };
  // 200 × 100 into 100 × 100 fits at min(0.5, 1) = 0.5 to 100 × 50, centred at y 10 + (100 − 50) /
  // 2 = 35; filling at 1 keeps 200 × 100 and centres x at 10 + (100 − 200) / 2 = −40.
  const Case cases[] = {
      {Rect(0, 0, 200, 100), Rect(10, 10, 100, 100), false, Rect(10, 35, 100, 50), 0.5},
      {Rect(0, 0, 200, 100), Rect(10, 10, 100, 100), true, Rect(-40, 10, 200, 100), 1.0},
      {Rect(5, 5, 50, 100), Rect(0, 0, 100, 100), false, Rect(25, 0, 50, 100), 1.0},
      {Rect(5, 5, 50, 100), Rect(0, 0, 100, 100), true, Rect(0, -50, 100, 200), 2.0},
      // A tie takes the height ratio: x is centred, y is 0.
      {Rect(0, 0, 10, 10), Rect(0, 0, 30, 30), false, Rect(0, 0, 30, 30), 3.0},
  };
  for (const Case& c : cases) {
    // Copied because the functions change their argument.
    Rect r = c.rect;
    const double scale = c.fill ? quilt::aspectFillRect(r, c.bounds) : quilt::aspectFitRect(r, c.bounds);
    EXPECT_EQ(r, c.expected) << (c.fill ? "fill " : "fit ") << c.rect.size.width << "x" << c.rect.size.height;
    EXPECT_EQ(scale, c.scale);
  }
}

TEST(RectArithmetic, InPlaceChangesAnswerTheSameObject) {
  Rect r(10, 20, 100, 50);
  // The arguments act as left, top, right, bottom: x 10 + 1, y 20 + 2, width 100 − 1 − 3 = 96,
  // height 50 − 2 − 4 = 44; the returned reference is r itself.
  EXPECT_EQ(&quilt::insetRectBy(r, 1, 2, 3, 4), &r);
  EXPECT_EQ(r, Rect(11, 22, 96, 44));
  quilt::insetRectBy(r, -1, -2, -3, -4);  // negative values grow it back
  EXPECT_EQ(r, Rect(10, 20, 100, 50));
  // Origin and size are both multiplied: x 10 × 2, y 20 × 0.5, width 200, height 25.
  EXPECT_EQ(quilt::scaleRect(r, 2, 0.5), Rect(20, 10, 200, 25));

  Point p{1.5, -1.5};
  // The point helpers change p in place, so the second call adds to (2.5, −0.5) and gives (12.5,
  // 19.5).
  EXPECT_EQ(quilt::offsetPoint(p, 1, 1), (Point{2.5, -0.5}));
  EXPECT_EQ(quilt::addPointsForItemView(p, {10, 20}), (Point{12.5, 19.5}));
  Point up = p, down = p;
  // Rounding (12.5, 19.5) up gives (13, 20) and down gives (12, 19).
  quilt::ceilPoint(up);
  quilt::floorPoint(down);
  EXPECT_EQ(up, (Point{13, 20}));
  EXPECT_EQ(down, (Point{12, 19}));
  Size s{3, 4};
  EXPECT_EQ(quilt::swapSize(s), (Size{4, 3}));
  EXPECT_EQ(quilt::centerOfRect(Rect(10, 10, 20, 40)), (Point{20, 30}));
  EXPECT_EQ(quilt::rectWithSize(7, 8), Rect(0, 0, 7, 8));
}

// Expanding grows the rect just enough to hold the point: (12, −3) moves the top to −3, so the
// height is 10 + 3 = 13 and the width reaches 12; a point already inside changes nothing.
TEST(RectArithmetic, ExpandAndRoundInward) {
  struct Case {
    Rect rect;
    Point point;
    Rect expected;
  };
  const Case cases[] = {
      {Rect(0, 0, 10, 10), {-5, 20}, Rect(-5, 0, 15, 20)},
      {Rect(0, 0, 10, 10), {5, 5}, Rect(0, 0, 10, 10)},
      {Rect(0, 0, 10, 10), {12, -3}, Rect(0, -3, 12, 13)},
  };
  for (const Case& c : cases) {
    Rect r = c.rect;
    quilt::expandRectToPoint(r, c.point.x, c.point.y);
    EXPECT_EQ(r, c.expected);
  }
  // Rounding inward takes the ceiling of the near edges and the floor of the far ones: 0.5 to 10.5
  // becomes 1 to 10, and −1.5 to 1.7 becomes −1 to 1 (width 2) while 2 to 2.5 collapses to height
  // 0.
  Rect r(0.5, 0.5, 10, 10);
  quilt::integralInsideRect(r);
  EXPECT_EQ(r, Rect(1, 1, 9, 9));
  r = Rect(-1.5, 2, 3.2, 0.5);
  quilt::integralInsideRect(r);
  EXPECT_EQ(r, Rect(-1, 2, 2, 0));
}

// The fixed point (40, 20) maps to itself, and a point 100 to its right lands 100 × 0.1 = 10 to
// the right, at x 50.
TEST(RectArithmetic, ScaleAboutAPointKeepsThePointFixed) {
  const AffineTransform t = quilt::scaleAboutPoint(0.1, 0.1, 40, 20);
  EXPECT_NEAR(t.apply(Point{40, 20}).x, 40, 1e-9);
  EXPECT_NEAR(t.apply(Point{40, 20}).y, 20, 1e-9);
  EXPECT_NEAR(t.apply(Point{140, 20}).x, 50, 1e-9);
  EXPECT_EQ(quilt::scaleAboutPoint(1, 1, 40, 20), AffineTransform::identity());
}

TEST(RectArithmetic, TransformedSidesMeasureTopAndRightEdges) {
  // Rotation keeps lengths, so the top edge measures 30 × 2 = 60 and the right edge 10 × 3 = 30.
  const Size sides =
      quilt::transformedRectSides(Rect(0, 0, 30, 10), AffineTransform::rotation(M_PI / 3).scaled(2, 3));
  EXPECT_NEAR(sides.width, 60, 1e-9);
  EXPECT_NEAR(sides.height, 30, 1e-9);
}

// Angles are in radians in screen coordinates, where a turn from right to down is positive; a
// first point on the origin gives 0.
TEST(RectArithmetic, SignedAngleBetweenVectors) {
  struct Case {
    double ox, oy, p1x, p1y, p2x, p2y, expected;
  };
  const Case cases[] = {
      {0, 0, 1, 0, 0, 1, M_PI / 2},    // down the screen from the right: positive
      {0, 0, 1, 0, 0, -1, -M_PI / 2},  // up: negative
      {0, 0, -1, 0, 0, -1, M_PI / 2},  // p1 left of the origin: both reflected first
      {5, 5, 6, 6, 7, 7, 0},           // same direction
      {0, 0, 0, 1, -1, 0, M_PI / 2},   // a vertical first vector has no finite slope
      {0, 0, 0, 1, 1, 0, -M_PI / 2},
      {0, 0, 0, 0, 1, 0, 0},  // a finger on the origin has no direction: 0, not NaN
  };
  for (const Case& c : cases) {
    const double angle = quilt::angleBetweenVectors(c.ox, c.oy, c.p1x, c.p1y, c.p2x, c.p2y);
    EXPECT_NEAR(angle, c.expected, 1e-6) << c.p1x << "," << c.p1y << " -> " << c.p2x << "," << c.p2y;
  }
}

TEST(RectArithmetic, TransformAndSizeDictionaries) {
  const AffineTransform t{1, 2, 3, 4, 5.5, -6};
  const core::Value dictionary = quilt::transformToDictionary(t);
  EXPECT_EQ(dictionary.find("tx")->asReal(), 5.5);
  EXPECT_EQ(quilt::transformFromDictionary(dictionary), t);
  // A missing key gives 0, not the identity's 1; the string under "d" also gives 0, while the
  // integer 7 under "ty" is taken as a number; a value that is not a dictionary gives all zeros.
  core::Dictionary partial{{"a", 2.0}, {"d", "three"}, {"ty", 7}};
  EXPECT_EQ(quilt::transformFromDictionary(core::Value(partial)), (AffineTransform{2, 0, 0, 0, 0, 7}));
  EXPECT_EQ(quilt::transformFromDictionary(core::Value("not a dictionary")),
            (AffineTransform{0, 0, 0, 0, 0, 0}));

  Size size;
  EXPECT_TRUE(quilt::sizeFromDictionary(size, quilt::sizeToDictionary({320, 480})));
  EXPECT_EQ(size, (Size{320, 480}));
  // Each bad value (no "Height", not a dictionary, a string height) makes sizeFromDictionary
  // return false and leave the size as it was.
  for (const core::Value& bad : {core::Value(core::Dictionary{{"Width", 1.0}}), core::Value(3),
                                 core::Value(core::Dictionary{{"Width", 1.0}, {"Height", "2"}})}) {
    Size untouched{9, 9};
    EXPECT_FALSE(quilt::sizeFromDictionary(untouched, bad));
    EXPECT_EQ(untouched, (Size{9, 9}));
  }
}

// Each channel is its byte over 255, with alpha in the top byte of an ARGB value: 0x80 gives 128 /
// 255, and 51 and 102 give 0.2 and 0.4.
TEST(Colors, ComponentsAreDividedBy255) {
  EXPECT_EQ(quilt::colorFromARGB(0x80FF0000), (gfx::Color{1, 0, 0, 128 / 255.0}));
  EXPECT_EQ(quilt::colorFromARGB(0xFF102030), quilt::colorRGB255(0x10, 0x20, 0x30));
  EXPECT_EQ(quilt::colorRGBA255(255, 0, 51, 102), (gfx::Color{1, 0, 0.2, 0.4}));
  EXPECT_EQ(quilt::colorWhite255(51), (gfx::Color{0.2, 0.2, 0.2, 1}));
  EXPECT_EQ(quilt::colorWhiteAlpha255(0, 51), (gfx::Color{0, 0, 0, 0.2}));
}

}  // namespace
