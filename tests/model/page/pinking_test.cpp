/*
 * Checks the pinked frame outline: makePinkingPath builds one closed path from four corner motifs
 * with repeated edge tiles between them, and pinkingLayout decides how many tiles each side gets
 * and how long each is. The layout is shared: splitIntoMotifs uses it to cut a path back into its
 * corner motifs, so each corner drawn at another scale can be compared with the one drawn at scale
 * 1. Styles outside the table fall back to the plain rectangle, and insetRectForPinking and
 * insetSizeForPinking give the area left inside the pinking.
 */
#include "model/pinking.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/enum_names.h"
#include "foundation/svg_path.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

// True only when no point of any element is NaN or infinite.
bool allFinite(const gfx::Path& path) {
  for (const auto& e : path.elements())
    for (const auto& p : e.pts)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

// Counts elements with the given op, used to check the outline has a single move.
int countOf(const gfx::Path& path, gfx::Path::Op op) {
  int n = 0;
  for (const auto& e : path.elements()) n += e.op == op;
  return n;
}

// Shoelace area over the segment end points: positive for a clockwise outline on a y-down screen.
double signedArea(const gfx::Path& path) {
  // Takes each segment's end point, since the earlier points of quads and cubics are control
  // points off the outline.
  std::vector<gfx::Point> points;
  for (const auto& e : path.elements()) {
    switch (e.op) {
      case gfx::Path::Op::Move:
      case gfx::Path::Op::Line:
        points.push_back(e.pts[0]);
        break;
      case gfx::Path::Op::Quad:
        points.push_back(e.pts[1]);
        break;
      case gfx::Path::Op::Cubic:
        points.push_back(e.pts[2]);
        break;
      case gfx::Path::Op::Close:
        break;
    }
  }
  double area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    // Wrapping to the first point closes the polygon as the Close element would.
    const gfx::Point a = points[i], b = points[(i + 1) % points.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // Halving the cross-product sum gives the area: (0,0), (2,0), (2,2), (0,2), clockwise on screen,
  // gives 8 / 2 = 4.
  return area / 2;
}

// None and values outside the enumeration (-1, 17, 1000) all give the rectangle itself, no inset
// and no tiles.
TEST(Pinking, NoStyleIsThePlainRectangle) {
  for (FramePinking style : {FramePinking::None, static_cast<FramePinking>(-1), static_cast<FramePinking>(17),
                             static_cast<FramePinking>(1000)}) {
    gfx::Path expected;
    expected.addRect({3, 4, 100, 50});
    EXPECT_EQ(makePinkingPath(3, 4, 100, 50, style, 1), expected) << style;
    EXPECT_EQ(insetRectForPinking({3, 4, 100, 50}, style, 3), gfx::Rect(3, 4, 100, 50));
    EXPECT_EQ(insetSizeForPinking({100, 50}, style, 3), (gfx::Size{100, 50}));
    EXPECT_EQ(pinkingLayout(100, 50, style, 1).horizontalTiles, 0);
  }
}

TEST(Pinking, InsetsTakeBorderAndMargin) {
  // Salloon with border 3 insets by 21 on each side: 300 - 42 = 258 and 400 - 42 = 358.
  EXPECT_EQ(insetRectForPinking({0, 0, 300, 400}, FramePinking::Salloon, 3), gfx::Rect(21, 21, 258, 358));
  EXPECT_EQ(insetSizeForPinking({300, 400}, FramePinking::Salloon, 3), (gfx::Size{258, 358}));
  EXPECT_EQ(insetRectForPinking({10, 20, 300, 400}, FramePinking::Cushion, 3), gfx::Rect(20, 30, 280, 380))
      << "Cushion: 7";
  EXPECT_EQ(insetRectForPinking({0, 0, 300, 400}, FramePinking::Bubble, 3), gfx::Rect(9, 9, 282, 382))
      << "Bubble: 6";
}

// Tiles per side times their stretched length must fill the width less two corners.
TEST(Pinking, RepeatedTilesFillTheSpaceBetweenTheCorners) {
  struct Case {
    double width, height, scale;
    FramePinking style;
    int horizontal, vertical;
    double horizontalLength;
  };
  // Grecian at 300 wide leaves 270 between its 15-point corners, holding 18 tiles of 15; at 301
  // the 271 left is spread over the same 18 tiles, each 271 / 18 long.
  const Case cases[] = {
      {300, 300, 1, FramePinking::Grecian, 18, 18, 15},
      {301, 300, 1, FramePinking::Grecian, 18, 18, 271.0 / 18},
      {300, 200, 2, FramePinking::Grecian, 8, 4, 30},              // scaled motifs: 240 / 30 and 140 / 30
      {200, 100, 1, FramePinking::Cloud, 6, 1, (200 - 68) / 6.0},  // Cloud: 34 corners, 22 tiles
      {100, 60, 1, FramePinking::Bubble, 6, 2, 10},                // Bubble: 60 / 10 and 20 / 10
  };
  for (const auto& c : cases) {
    const PinkingLayout layout = pinkingLayout(c.width, c.height, c.style, c.scale);
    EXPECT_EQ(layout.horizontalTiles, c.horizontal) << c.width << " style " << c.style;
    EXPECT_EQ(layout.verticalTiles, c.vertical) << c.height << " style " << c.style;
    EXPECT_NEAR(layout.horizontalLength, c.horizontalLength, 1e-9);
    // Checks for every case that tiles times tile length plus two corners gives back the width.
    EXPECT_NEAR(layout.horizontalTiles * layout.horizontalLength + 2 * layout.cornerSize, c.width, 1e-9);
  }
}

// Styles from Roman on stretch a single tile over each side between the corners, whatever its
// length.
TEST(Pinking, StretchedStylesLayOneTilePerSide) {
  for (FramePinking style : allEnumValues<FramePinking>()) {
    if (style < FramePinking::Roman) continue;
    const PinkingLayout layout = pinkingLayout(300, 500, style, 1);
    EXPECT_EQ(layout.horizontalTiles, 1) << style;
    EXPECT_EQ(layout.verticalTiles, 1) << style;
    EXPECT_DOUBLE_EQ(layout.horizontalLength, 300 - 2 * layout.cornerSize);
    EXPECT_DOUBLE_EQ(layout.verticalLength, 500 - 2 * layout.cornerSize);
  }
}

TEST(Pinking, ASideTooShortForATileGetsNoneAndNoDivisionByZero) {
  // Grecian: two 15-point corners and a 15-point tile need 45 points.
  const PinkingLayout layout = pinkingLayout(44, 200, FramePinking::Grecian, 1);
  // 44 points leave 14 between the corners, less than one tile, so the side gets none and a length
  // of 0 rather than a division by zero tiles; the 200-point side takes 170 / 15, rounded down to
  // 11.
  EXPECT_EQ(layout.horizontalTiles, 0);
  EXPECT_EQ(layout.horizontalLength, 0);
  EXPECT_EQ(layout.verticalTiles, 11);
  // Sides down to zero and below still give one finite, closed subpath.
  for (double side : {44.0, 20.0, 0.0, -5.0}) {
    const gfx::Path path = makePinkingPath(3, 3, side, side, FramePinking::Grecian, 1);
    EXPECT_TRUE(allFinite(path)) << side;
    EXPECT_EQ(countOf(path, gfx::Path::Op::Move), 1);
    EXPECT_EQ(path.elements().back().op, gfx::Path::Op::Close);
  }
}

TEST(Pinking, EveryStyleOutlinesASquareAsOneClosedClockwiseShape) {
  const gfx::Rect square(3, 3, 294, 294);
  for (FramePinking style : allEnumValues<FramePinking>()) {
    if (style == FramePinking::None) continue;
    SCOPED_TRACE(enumName(style));
    const gfx::Path path = makePinkingPath(square.origin.x, square.origin.y, 294, 294, style, 1);
    ASSERT_TRUE(allFinite(path));
    EXPECT_EQ(countOf(path, gfx::Path::Op::Move), 1) << "every motif continues the one outline";
    EXPECT_EQ(path.elements().back().op, gfx::Path::Op::Close);
    const gfx::Rect box = path.boundingBox();
    // The motifs stay inside the rectangle and reach close to each of its sides.
    EXPECT_TRUE(square.insetBy(-0.5, -0.5).contains(box)) << box.origin.x << "," << box.origin.y;
    // Containing the square inset by 7 means the outline reaches within 7 points of every side.
    EXPECT_TRUE(box.contains(square.insetBy(7, 7)));
    // A square is laid out the same from each corner, so the outline is centred on it.
    EXPECT_NEAR(box.midX(), square.midX(), 1e-6);
    EXPECT_NEAR(box.midY(), square.midY(), 1e-6);
    const double area = signedArea(path);
    // A positive area confirms the clockwise direction, and between 80% and 100% of the square
    // shows the motifs cut in only a little.
    EXPECT_GT(area, 0.8 * 294 * 294);
    EXPECT_LT(area, 294 * 294);
  }
}

TEST(Pinking, MotifsScaleWithTheScale) {
  const gfx::Path small = makePinkingPath(0, 0, 600, 600, FramePinking::Cloud, 1);
  const gfx::Path large = makePinkingPath(0, 0, 600, 600, FramePinking::Cloud, 2);
  // Cloud at scale 2: 68-point corners and 44-point tiles, so fewer elements than at scale 1.
  EXPECT_LT(large.elements().size(), small.elements().size());
  // The Cloud corner doubles from 34 to 68 points at scale 2.
  EXPECT_EQ(pinkingLayout(600, 600, FramePinking::Cloud, 2).cornerSize, 68);
  EXPECT_EQ(pinkingLayout(600, 600, FramePinking::Cloud, 2).horizontalTiles, 10);  // 464 / 44
}

// The elements of the outline split into its motifs, in drawing order: corner, top tiles, corner, right
// tiles, corner, bottom tiles, corner, left tiles. Every motif after the first continues the outline, so it
// has one element fewer than its shape alone (no move).
struct Motifs {
  // The elements of each of the four corner motifs in drawing order; tile elements are skipped.
  std::vector<std::vector<gfx::Path::Element>> corners;
};

// Parses an SVG shape into a scratch path only to count its elements.
size_t elementCount(const char* shape) {
  gfx::Path path;
  appendSvgToPath(path, nullptr, shape, false);
  return path.elements().size();
}

Motifs splitIntoMotifs(const gfx::Path& path, FramePinking style, double width, double height, double scale) {
  const PinkingStyle* s = pinkingStyle(style);
  const PinkingLayout layout = pinkingLayout(width, height, style, scale);
  // Tiles continue the outline, so each is drawn with one element fewer than its shape, the move.
  const size_t corner = elementCount(s->cornerShape), tile = elementCount(s->edgeShape) - 1;
  const size_t tilesAfter[4] = {layout.horizontalTiles * tile, layout.verticalTiles * tile,
                                layout.horizontalTiles * tile, layout.verticalTiles * tile};
  Motifs motifs;
  auto at = path.elements().begin();
  for (int i = 0; i < 4; ++i) {
    // Only the first corner starts the path and keeps its move.
    const size_t count = i == 0 ? corner : corner - 1;
    motifs.corners.emplace_back(at, at + static_cast<long>(count));
    // Skips the corner and then the tiles of the side after it, such as the top tiles after the
    // first corner.
    at += static_cast<long>(count + tilesAfter[i]);
  }
  // After the fourth corner and the left tiles the next element must be the Close, confirming the
  // counts used for the split.
  EXPECT_EQ(at->op, gfx::Path::Op::Close);
  return motifs;
}

// Number of points a segment uses; Close uses none.
int pointCount(gfx::Path::Op op) {
  switch (op) {
    case gfx::Path::Op::Move:
    case gfx::Path::Op::Line:
      return 1;
    case gfx::Path::Op::Quad:
      return 2;
    case gfx::Path::Op::Cubic:
      return 3;
    case gfx::Path::Op::Close:
      break;
  }
  return 0;
}

TEST(Pinking, CornerMotifsScaleAboutTheirCornerOfTheRectangle) {
  // At every scale each corner motif is the one drawn at scale 1, scaled about its corner of the
  // rectangle; and no motif reaches outside the rectangle. (Exports draw the outline at scales other
  // than 1.)
  const gfx::Rect rect(3, 3, 600, 780);
  // Pivots in motif order: top-left, top-right, bottom-right, bottom-left.
  const gfx::Point corners[4] = {{rect.minX(), rect.minY()},
                                 {rect.maxX(), rect.minY()},
                                 {rect.maxX(), rect.maxY()},
                                 {rect.minX(), rect.maxY()}};
  for (FramePinking style : allEnumValues<FramePinking>()) {
    if (style == FramePinking::None) continue;
    const gfx::Path unscaled =
        makePinkingPath(rect.minX(), rect.minY(), rect.width(), rect.height(), style, 1);
    const Motifs reference = splitIntoMotifs(unscaled, style, rect.width(), rect.height(), 1);
    // Scales both below and above 1 check shrinking as well as growing.
    for (double scale : {0.5, 0.65, 1.0, 2.0, 3.2}) {
      SCOPED_TRACE(std::string(enumName(style)) + " at scale " + std::to_string(scale));
      const gfx::Path path =
          makePinkingPath(rect.minX(), rect.minY(), rect.width(), rect.height(), style, scale);
      const gfx::Rect box = path.boundingBox();
      // The Bubble curves bulge 0.002 design units past their box.
      const double slack = 0.01 * scale;
      EXPECT_TRUE(rect.insetBy(-slack, -slack).contains(box))
          << box.minX() << "," << box.minY() << " to " << box.maxX() << "," << box.maxY();
      const Motifs motifs = splitIntoMotifs(path, style, rect.width(), rect.height(), scale);
      for (int c = 0; c < 4; ++c) {
        const auto& expected = reference.corners[static_cast<size_t>(c)];
        const auto& actual = motifs.corners[static_cast<size_t>(c)];
        // Scaling must not change a corner's element count or the op of any element.
        ASSERT_EQ(actual.size(), expected.size()) << "corner " << c;
        const gfx::Point pivot = corners[c];
        double worst = 0;
        for (size_t e = 0; e < actual.size(); ++e) {
          ASSERT_EQ(actual[e].op, expected[e].op);
          for (int p = 0; p < pointCount(actual[e].op); ++p) {
            // Where the scale-1 point lands when scaled about the pivot: a point 10 points right
            // of the top-left corner should sit 20 points right at scale 2.
            const gfx::Point want{pivot.x + (expected[e].pts[p].x - pivot.x) * scale,
                                  pivot.y + (expected[e].pts[p].y - pivot.y) * scale};
            worst = std::max(worst, std::hypot(actual[e].pts[p].x - want.x, actual[e].pts[p].y - want.y));
          }
        }
        // The 1e-9 bound leaves room only for rounding, so every corner must match the scaled
        // reference exactly.
        EXPECT_LT(worst, 1e-9) << "corner " << c << " is off by " << worst << " points";
      }
    }
  }
}

}  // namespace
}  // namespace quilt
