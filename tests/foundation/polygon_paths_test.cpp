/*
 * Checks the polygon path builders against a 10-unit square. It covers plain outlines, chamfers
 * and rounded corners applied to every corner or only to flagged ones, and placing a unit path
 * into a rectangle on a drawing context. Results are compared as path text, as the end points of
 * the straight runs left between arcs, or by hit-testing points near the corners.
 */
#include "foundation/polygon_paths.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/foundation/path_text.h"

namespace {

using gfx::Path;
using gfx::Point;
using namespace quilt;

// Corners are numbered 0 to 3 in this order, and the flag arrays below index them the same way.
const std::vector<Point> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// The end points of the straight segments, in order: what the corner shaping leaves between the arcs.
std::string lineEnds(const Path& path) {
  Path lines;
  for (const Path::Element& e : path.elements()) {
    if (e.op == Path::Op::Line) lines.lineTo(e.pts[0]);
  }
  std::string text = quilt_test::pathText(lines);
  // If the text held no space, find would give npos, and npos + 1 wraps to 0, so the whole text
  // would be kept.
  return text.substr(text.find(' ') + 1);  // drop the implicit first move
}

TEST(PolygonPaths, PlainPolygon) {
  Path p;
  addPolygonToPath(p, kSquare);
  EXPECT_EQ(quilt_test::pathText(p), "M0,0 L10,0 L10,10 L0,10 Z");
  Path empty;
  addPolygonToPath(empty, {});
  addChamferedPolygonToPath(empty, {}, 2);
  addRoundedPolygonToPath(empty, {}, 2);
  addCornerChamferedPolygonToPath(empty, {}, {}, 2);
  addCornerRoundedPolygonToPath(empty, {}, {}, 2);
  // Every builder given no points adds nothing to the path, not even a lone move.
  EXPECT_TRUE(empty.isEmpty());
}

TEST(PolygonPaths, ChamferCutsEveryCorner) {
  Path p;
  addChamferedPolygonToPath(p, kSquare, 2);
  // Each corner becomes a cut from 2 units before it to 2 units after it along its two edges, so
  // every 10-unit edge keeps a straight run of 6.
  EXPECT_EQ(quilt_test::pathText(p), "M2,0 L8,0 L10,2 L10,8 L8,10 L2,10 L0,8 L0,2 Z");
}

TEST(PolygonPaths, ChamferOnlyFlaggedCorners) {
  const uint8_t flags[] = {1, 0, 1, 0};
  Path p;
  addCornerChamferedPolygonToPath(p, kSquare, flags, 2);
  // Only corners 0 and 2 are cut. The path starts at (2,0), just past cut corner 0, runs straight
  // into sharp corner 1 at (10,0), cuts corner 2 from (10,8) to (8,10), meets corner 3 sharp at
  // (0,10), and ends at (0,2) before corner 0's cut closes it.
  EXPECT_EQ(quilt_test::pathText(p), "M2,0 L10,0 L10,8 L8,10 L0,10 L0,2 Z");
  // Missing flags count as unset: a plain polygon.
  const uint8_t none[] = {0};
  Path q;
  addCornerChamferedPolygonToPath(q, kSquare, none, 2);
  // One flag for four corners: corners 1 to 3 have no flag and stay sharp, and corner 0's flag is
  // 0, so no corner is cut.
  EXPECT_EQ(quilt_test::pathText(q), "M0,0 L10,0 L10,10 L0,10 Z");
}

TEST(PolygonPaths, RoundedStartsMidEdgeAndRoundsEveryCorner) {
  Path p;
  addRoundedPolygonToPath(p, kSquare, 2);
  ASSERT_FALSE(p.isEmpty());
  EXPECT_EQ(p.elements().front().op, Path::Op::Move);
  EXPECT_EQ(p.elements().front().pts[0], (Point{5, 0}));
  EXPECT_EQ(p.elements().back().op, Path::Op::Close);
  // Each straight run stops 2 short of the next corner, where an arc of radius 2 takes over.
  // Because the path starts mid-edge at (5,0), the last arc comes back onto the first edge before
  // the close.
  EXPECT_EQ(lineEnds(p), "L8,0 L10,8 L2,10 L0,2");
  EXPECT_TRUE(p.contains({5, 5}));
  EXPECT_TRUE(p.contains({0.5, 5}));
  // At radius 2, the arc leaves the point (0.2,0.2) outside, while (0.5,5) on the straight part of
  // the edge stays inside.
  EXPECT_FALSE(p.contains({0.2, 0.2}));  // the corner is rounded off
  EXPECT_FALSE(p.contains({9.8, 9.8}));
  const gfx::Rect box = p.boundingBox();
  EXPECT_NEAR(box.minX(), 0, 1e-9);
  EXPECT_NEAR(box.maxY(), 10, 1e-9);
}

TEST(PolygonPaths, RoundOnlyFlaggedCorners) {
  const uint8_t flags[] = {0, 1, 0, 0};
  Path p;
  addCornerRoundedPolygonToPath(p, kSquare, flags, 2);
  // Only corner 1 gets an arc, between (8,0) and the run that goes on to (10,10). The sharp
  // corners show up as line ends at the corners themselves, with further line ends at the
  // midpoints of the edges around them.
  EXPECT_EQ(lineEnds(p), "L8,0 L10,10 L5,10 L0,10 L0,5 L0,0 L5,0");
  EXPECT_FALSE(p.contains({9.8, 0.2}));  // corner 1 rounded
  EXPECT_TRUE(p.contains({0.2, 0.2}));   // corner 0 sharp
  EXPECT_TRUE(p.contains({9.8, 9.8}));   // corner 2 sharp
}

TEST(PolygonPaths, UnitPathPlacedIntoRect) {
  gfx::ImageContext image({100, 100}, 1);
  gfx::Context& ctx = image.context();
  Path unit;
  unit.addRect(gfx::Rect(0, 0, 1, 1));
  ctx.beginPath();
  addPathInRect(ctx, unit, gfx::Rect(10, 20, 30, 40));
  double x0, y0, x1, y1;
  cairo_path_extents(ctx.cairo(), &x0, &y0, &x1, &y1);
  EXPECT_DOUBLE_EQ(x0, 10);
  EXPECT_DOUBLE_EQ(y0, 20);
  // The unit square is scaled to 30 by 40 and moved to (10,20), so its extents run from 10 to 40
  // in x and from 20 to 60 in y.
  EXPECT_DOUBLE_EQ(x1, 40);
  EXPECT_DOUBLE_EQ(y1, 60);
  // The context's own transform is left as it was.
  EXPECT_TRUE(ctx.ctm().isIdentity());
}

}  // namespace
