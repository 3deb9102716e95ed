#include "foundation/tail_paths.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/foundation/path_text.h"

namespace {

using gfx::AffineTransform;
using gfx::Path;
using gfx::Point;
using namespace quilt;

std::string text(const Path& p) {
  return quilt_test::pathText(p, "%.4f");
}

TEST(TailPaths, Triangle) {
  EXPECT_EQ(quilt_test::pathText(createTriangleTailPath(nullptr, {0, 0}, {0, 60}, 20)),
            "M10,0 L0,60 L-10,0 Z");
  const AffineTransform shift = AffineTransform::translation(100, 50);
  EXPECT_EQ(quilt_test::pathText(createTriangleTailPath(&shift, {0, 0}, {0, 60}, 20)),
            "M110,50 L100,110 L90,50 Z");
}

TEST(TailPaths, Curved) {
  EXPECT_EQ(quilt_test::pathText(createCurvedTailPath(nullptr, {0, 0}, {0, 80}, 25)),
            "M12.5,0 Q3.125,80 0,80 Q-3.125,80 -12.5,0 Z");
}

TEST(TailPaths, BentHook) {
  // slope (0 - 60) / (0 + 40) = -1.5; the tip lies left of the base, so the hook starts at base point 2.
  const double s = 30 / std::sqrt(13.0), k = -2.0 / 3;
  const Point b1{s, -k * s}, b2{-s, k * s}, t2{-40 - s, 60 + k * s};
  Path expected;
  expected.moveTo(b2);
  expected.quadTo({b2.x, 30}, {-40, 60});
  expected.curveTo({-20, t2.y}, {b1.x, 30}, b1);
  expected.close();
  EXPECT_EQ(text(createBentTailPath(nullptr, {0, 0}, {-40, 60}, 20)), text(expected));
}

TEST(TailPaths, BentFallsBackToTriangleNearHorizontal) {
  // Exactly 0.5 keeps the bent shape (two curves); 0.49 gives the triangle at 0.75 of the width.
  const Path half = createBentTailPath(nullptr, {0, 0}, {-40, -20}, 20);
  ASSERT_EQ(half.elements().size(), 4u);
  EXPECT_EQ(half.elements()[1].op, Path::Op::Quad);
  EXPECT_EQ(half.elements()[2].op, Path::Op::Cubic);
  const Path flat = createBentTailPath(nullptr, {0, 0}, {-100, -49}, 20);
  EXPECT_EQ(text(flat), text(createTriangleTailPath(nullptr, {0, 0}, {-100, -49}, 15)));
  // A vertical tail and a tail of no length still give finite shapes.
  for (const Path& p :
       {createBentTailPath(nullptr, {0, 0}, {0, 50}, 20), createBentTailPath(nullptr, {3, 3}, {3, 3}, 20)}) {
    for (const auto& e : p.elements())
      for (const Point& q : e.pts) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
  }
}

// The ellipses of a trail: one subpath each; an ellipse's control points touch its rect on every side.
std::vector<gfx::Rect> bubbles(const Path& p) {
  std::vector<gfx::Rect> rects;
  Path one;
  auto flush = [&] {
    if (!one.isEmpty()) rects.push_back(one.controlPointBounds());
    one = Path();
  };
  for (const auto& e : p.elements()) {
    if (e.op == Path::Op::Move) {
      flush();
      one.moveTo(e.pts[0]);
    } else if (e.op == Path::Op::Cubic) {
      one.curveTo(e.pts[0], e.pts[1], e.pts[2]);
    }
  }
  flush();
  return rects;
}

TEST(TailPaths, BubbleTrailGrowsFromStartTowardEnd) {
  const std::vector<gfx::Rect> b = bubbles(createBubbleTrailPath(nullptr, {0, 0}, {-40, 60}, 25));
  ASSERT_GE(b.size(), 3u);
  // The first ellipse is 10 x 8, centred on the start.
  EXPECT_NEAR(b[0].midX(), -40, 1e-9);
  EXPECT_NEAR(b[0].midY(), 60, 1e-9);
  EXPECT_NEAR(b[0].width(), 10, 1e-9);
  EXPECT_NEAR(b[0].height(), 8, 1e-9);
  for (size_t i = 1; i < b.size(); ++i) {
    EXPECT_GT(b[i].width(), b[i - 1].width());
    EXPECT_LT(b[i].width(), 25);
    EXPECT_NEAR(b[i].height(), 0.8 * b[i].width(), 1e-9);
    EXPECT_LT(b[i].midY(), b[i - 1].midY());  // moving up toward the body centre
  }
}

TEST(TailPaths, BubbleSpacing) {
  // Running straight across (no rise) the steps are even: 1.5 widths of the curve parameter each, so
  // t = 0, 0.15, 0.30 ... 0.90 along the curve whose control point lies at the end.
  const Path across = createBubbleTrailPath(nullptr, {100, 0}, {0, 0}, 10);
  const std::vector<gfx::Rect> b = bubbles(across);
  ASSERT_EQ(b.size(), 7u);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = 0.15 * i;
    EXPECT_NEAR(b[i].midX(), 100 * (2 * t - t * t), 1e-9) << i;
    EXPECT_NEAR(b[i].width(), 10, 1e-9);
  }
  // A trail of no length has no bubbles.
  EXPECT_TRUE(createBubbleTrailPath(nullptr, {5, 5}, {5, 5}, 25).isEmpty());
}

TEST(TailPaths, BubbleTrailWithHostileArgumentsFinishes) {
  EXPECT_FALSE(createBubbleTrailPath(nullptr, {0, 0}, {-40, 60}, -1000).isEmpty());
  EXPECT_TRUE(createBubbleTrailPath(nullptr, {0, 0}, {INFINITY, 60}, 25).isEmpty());
  EXPECT_LE(bubbles(createBubbleTrailPath(nullptr, {0, 0}, {1e12, 1e12}, 25)).size(), 10000u);
}

}  // namespace
