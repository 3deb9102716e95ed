/*
 * Checks the point, rect, line and polygon helpers with small inputs whose results can be worked
 * by hand. The in-place operators return the point or rect they changed, so calls chain. The other
 * helpers either return new values or write through output parameters. Results that pass through
 * roots or divisions are compared with expectNear, and exactly elsewhere. Several tests pin
 * behaviour on degenerate input, such as coinciding points, empty spans, missing distances or
 * missing touches. These must give finite results or leave the outputs untouched.
 */
#include "foundation/geometry_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using gfx::Size;
using namespace quilt;

// Compares each coordinate separately within eps, for results that go through sqrt or division.
void expectNear(Point actual, Point expected, double eps = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

TEST(InPlaceOperators, ChainAndReturnTheDestination) {
  Point p{1, 2};
  // addPoints returns p itself, so scalePoint acts on p: (1 + 3, 2 + 4) * 2 = (8, 12).
  Point& r = scalePoint(addPoints(p, {3, 4}), 2);
  EXPECT_EQ(&r, &p);
  EXPECT_EQ(p, (Point{8, 12}));
  subtractPoints(p, {1, 2});
  EXPECT_EQ(p, (Point{7, 10}));
  multiplyPoints(p, {2, 0.5});
  EXPECT_EQ(p, (Point{14, 5}));
  // Division is per coordinate: (14 / 7, 5 / 5) = (2, 1).
  dividePoints(p, {7, 5});
  EXPECT_EQ(p, (Point{2, 1}));
  // Each of the two calls adds (1, 1), taking (2, 1) to (4, 3).
  addPointsForVertex(p, {1, 1});
  addPointsForItem(p, {1, 1});
  EXPECT_EQ(p, (Point{4, 3}));
}

TEST(InPlaceOperators, Rects) {
  Rect r(1, 2, 3, 4);
  // scaleRectBySize changes r in place, so the second call starts from (2, 6, 6, 12). Halving x
  // and width gives (1, 6, 3, 12), and outsetRect then grows that by 1 on every side.
  EXPECT_EQ(scaleRectBySize(r, Point{2, 3}), Rect(2, 6, 6, 12));
  EXPECT_EQ(scaleRectBySize(r, Size{0.5, 1}), Rect(1, 6, 3, 12));
  EXPECT_EQ(outsetRect(r, 1), Rect(0, 5, 5, 14));
  Rect odd(0.5, 1.2, 10.3, 5.5);  // far edges 10.8 and 6.7
  // The origin rounds up (0.5 to 1, 1.2 to 2) and the far edges round down (10.8 to 10, 6.7 to 6).
  // That leaves a width of 10 − 1 = 9 and a height of 6 − 2 = 4.
  EXPECT_EQ(roundRectInward(odd), Rect(1, 2, 9, 4));
  Rect whole(-2, 3, 4, 5);
  EXPECT_EQ(roundRectInward(whole), Rect(-2, 3, 4, 5));
}

TEST(InPlaceOperators, MapUnitPoints) {
  std::vector<Point> pts = {{0, 0}, {1, 1}, {0.5, 0.25}};
  // Each point is read as a fraction of the rect: (0.5, 0.25) becomes (10 + 50, 20 + 10).
  mapUnitPointsToRect(pts, Rect(10, 20, 100, 40));
  EXPECT_EQ(pts[0], (Point{10, 20}));
  EXPECT_EQ(pts[1], (Point{110, 60}));
  EXPECT_EQ(pts[2], (Point{60, 30}));
}

TEST(Fitting, FitAndCover) {
  struct Case {
    Rect rect, bounds;
    double fitScale;
    Rect fit;
    double coverScale;
    Rect cover;
  };
  // Case one: fitting 400x200 into 100x100 uses min(100/400, 100/200) = 0.25, giving 100x50
  // centred at y 25. Covering uses the larger scale 0.5, giving 200x100 centred at x −50. Case
  // two: 10x20 scaled by 2 is centred at x 10 + 10, and scaled by 4 at y 10 − 20.
  const Case cases[] = {
      {Rect(0, 0, 400, 200), Rect(0, 0, 100, 100), 0.25, Rect(0, 25, 100, 50), 0.5, Rect(-50, 0, 200, 100)},
      {Rect(5, 5, 10, 20), Rect(10, 10, 40, 40), 2, Rect(20, 10, 20, 40), 4, Rect(10, -10, 40, 80)},
      {Rect(0, 0, 50, 50), Rect(0, 0, 100, 100), 2, Rect(0, 0, 100, 100), 2, Rect(0, 0, 100, 100)},
  };
  for (const Case& c : cases) {
    Rect fit = c.rect, cover = c.rect;
    EXPECT_DOUBLE_EQ(fitSizeIntoRect(fit, c.bounds), c.fitScale);
    EXPECT_EQ(fit, c.fit);
    EXPECT_DOUBLE_EQ(coverRectWithSize(cover, c.bounds), c.coverScale);
    EXPECT_EQ(cover, c.cover);
  }
  // 23 * (99 / 23) falls a hair short of 99 in floating point: the side that spans the bounds takes their
  // own length, so rounding inward afterwards cannot lose a whole point.
  Rect wide(0, 0, 23, 5), tall(0, 0, 46, 23);
  fitSizeIntoRect(wide, Rect(0, 0, 99, 99));
  coverRectWithSize(tall, Rect(0, 0, 99, 99));
  EXPECT_EQ(wide.size.width, 99);
  EXPECT_EQ(tall.size.height, 99);
}

TEST(ShortenSegment, AxisParallelAndSlanted) {
  Point a{0, 10}, b{0, 0};
  shortenSegment(a, b, 2);  // vertical: only y, the smaller grows
  EXPECT_EQ(a, (Point{0, 8}));
  EXPECT_EQ(b, (Point{0, 2}));
  Point c{0, 5}, d{10, 5};
  // Horizontal: the x ends move toward each other by 1 each, and y stays.
  shortenSegment(c, d, 1);
  EXPECT_EQ(c, (Point{1, 5}));
  EXPECT_EQ(d, (Point{9, 5}));
  Point e{0, 0}, f{3, 4};  // length 5: moves 0.6, 0.8 per unit
  // Shortening by the whole length 5 moves each end all the way, so the two ends trade places.
  shortenSegment(e, f, 5);
  expectNear(e, {3, 4});
  expectNear(f, {0, 0});
  Point g{3, 0}, h{0, 4};  // falling slope: x closes in from the right, y from the top
  shortenSegment(g, h, 5);
  expectNear(g, {0, 4});
  expectNear(h, {3, 0});
  Point same1{2, 2}, same2{2, 2};
  // Coinciding ends give no direction; here only finite y values are required.
  shortenSegment(same1, same2, 1);
  EXPECT_TRUE(std::isfinite(same1.y) && std::isfinite(same2.y));
}

TEST(Values, InterpolationAndCentres) {
  // pointWithOffset adds (1, −2) to (3, 4).
  EXPECT_EQ(pointWithOffset(1, -2, {3, 4}), (Point{4, 2}));
  EXPECT_EQ(lerpPoints({0, 0}, {10, 20}, 0), (Point{0, 0}));
  EXPECT_EQ(lerpPoints({0, 0}, {10, 20}, 1), (Point{10, 20}));
  EXPECT_EQ(lerpPoints({0, 0}, {10, 20}, 0.25), (Point{2.5, 5}));
  // At t = 0.5 the quadratic weighs the points 0.25, 0.5, 0.25: x = 0 + 5 + 2.5, y = 0 + 0 + 2.5.
  EXPECT_EQ(quadBezierPoint({0, 0}, {10, 0}, {10, 10}, 0.5), (Point{7.5, 2.5}));
  EXPECT_EQ(quadBezierPoint({0, 0}, {10, 0}, {10, 10}, 1), (Point{10, 10}));
  EXPECT_EQ(rectCenter(Rect(10, 20, 30, 40)), (Point{25, 40}));
  // This inverts rectCenter: the centre (25, 40) minus half of (30, 40) gives the origin (10, 20).
  EXPECT_EQ(rectCenteredAtPoint({25, 40}, {30, 40}), Rect(10, 20, 30, 40));
}

TEST(Values, RectExpandedToPoint) {
  const Rect r(10, 10, 10, 10);
  // Only the side the point lies beyond moves. x 5 stretches the left edge out to make width 15,
  // while y 15 already lies inside and leaves the vertical span.
  EXPECT_EQ(rectExpandedToPoint(r, {5, 15}), Rect(5, 10, 15, 10));
  EXPECT_EQ(rectExpandedToPoint(r, {25, 30}), Rect(10, 10, 15, 20));
  EXPECT_EQ(rectExpandedToPoint(r, {15, 5}), Rect(10, 5, 10, 15));
  EXPECT_EQ(rectExpandedToPoint(r, {15, 15}), r);
}

TEST(Values, BoundingRect) {
  const Point pts[] = {{3, -1}, {-2, 4}, {0, 0}};
  // The smallest and largest coordinates span x from −2 to 3 and y from −1 to 4, so the rect is 5
  // by 5.
  EXPECT_EQ(boundingRectOfPoints(pts), Rect(-2, -1, 5, 5));
  // An empty span does not give a zero rect; the expected value has negative width and height.
  EXPECT_EQ(boundingRectOfPoints({}), Rect(99999, 99999, -199998, -199998));
}

TEST(Values, ProjectionRatio) {
  // The ratio places the point's perpendicular foot along a→b. (0, 5) lands on a, (10, −3) lands
  // on b, and (−5, 0) lands half a length before a.
  EXPECT_DOUBLE_EQ(projectionRatio({0, 5}, {0, 0}, {10, 0}), 0);
  EXPECT_DOUBLE_EQ(projectionRatio({10, -3}, {0, 0}, {10, 0}), 1);
  EXPECT_DOUBLE_EQ(projectionRatio({5, 5}, {0, 0}, {10, 10}), 0.5);
  EXPECT_DOUBLE_EQ(projectionRatio({-5, 0}, {0, 0}, {10, 0}), -0.5);
  EXPECT_EQ(projectionRatio({1, 1}, {3, 3}, {3, 3}), 0);  // coinciding ends: no NaN
}

TEST(Lines, IntersectionAndParallels) {
  double x = -7, y = -7;
  // x and y start at −7 so the test can see whether the call wrote them.
  EXPECT_EQ(lineIntersection(x, y, 0, 0, 10, 10, 0, 10, 10, 0), kLinesIntersect);
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 5);
  // Lines meet beyond the segments' ends.
  EXPECT_EQ(lineIntersection(x, y, 0, 0, 1, 0, 5, 1, 5, 2), kLinesIntersect);
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 0);
  x = y = -7;
  // Parallel lines, identical lines and a zero-length segment all report kLinesParallel and leave
  // x and y as they were.
  EXPECT_EQ(lineIntersection(x, y, 0, 0, 10, 0, 0, 5, 10, 5), kLinesParallel);
  EXPECT_EQ(lineIntersection(x, y, 0, 0, 10, 10, 0, 0, 10, 10), kLinesParallel);
  EXPECT_EQ(lineIntersection(x, y, 1, 1, 1, 1, 0, 0, 5, 3), kLinesParallel);  // a "line" through one point
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
  Point out{-1, -1};
  // Parallel lines give false and leave out unchanged.
  EXPECT_FALSE(intersectLines(out, {0, 0}, {0, 10}, {1, 0}, {1, 10}));
  EXPECT_EQ(out, (Point{-1, -1}));
  EXPECT_TRUE(intersectLines(out, {0, 0}, {0, 10}, {-3, 4}, {3, 4}));
  EXPECT_EQ(out, (Point{0, 4}));
}

TEST(Perpendiculars, AxisParallelAndSlanted) {
  Point a, b;
  // Places points at distance 2 on each side of the start, across the segment. For a segment along
  // +x, a lies on the +y side.
  perpendicularPoints(a, b, {0, 0}, {10, 0}, 2);
  EXPECT_EQ(a, (Point{0, 2}));
  EXPECT_EQ(b, (Point{0, -2}));
  perpendicularPoints(a, b, {0, 0}, {0, 10}, 2);
  EXPECT_EQ(a, (Point{2, 0}));
  EXPECT_EQ(b, (Point{-2, 0}));
  // A distance of sqrt(2) across a 45-degree segment moves one unit along each axis.
  perpendicularPoints(a, b, {0, 0}, {10, 10}, std::sqrt(2.0));  // k = 1, s = 1
  expectNear(a, {1, -1});
  expectNear(b, {-1, 1});
  Point p1, p2, q1, q2;
  // The start points use the first distance and the end points the second. 2·sqrt(2) moves two
  // units per axis from (10, 10), giving (12, 8) and (8, 12).
  perpendicularPointsAtEnds(p1, p2, q1, q2, {0, 0}, {10, 10}, std::sqrt(2.0), 2 * std::sqrt(2.0));
  expectNear(p1, {1, -1});
  expectNear(q1, {12, 8});
  expectNear(q2, {8, 12});
  // Horizontal segment with end distance 1: q1 sits above the end at y +1 and q2 below it.
  perpendicularPointsAtEnds(p1, p2, q1, q2, {0, 0}, {10, 0}, 2, 1);
  EXPECT_EQ(q1, (Point{10, 1}));
  EXPECT_EQ(q2, (Point{10, -1}));
}

TEST(Containment, RectPullsInFarEdgesByOne) {
  const Rect r(0, 0, 10, 10);
  // For a width of 10 the far edges count as 9: 9 is in, while 9.5 and 10 are out. The near edge 0
  // is in.
  EXPECT_TRUE(pointInRectInclusive({0, 0}, r));
  EXPECT_TRUE(pointInRectInclusive({9, 9}, r));
  EXPECT_FALSE(pointInRectInclusive({9.5, 5}, r));
  EXPECT_FALSE(pointInRectInclusive({10, 5}, r));
  EXPECT_FALSE(pointInRectInclusive({5, 10}, r));
  EXPECT_FALSE(pointInRectInclusive({-0.1, 5}, r));
}

TEST(Containment, PolygonEvenOdd) {
  const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(pointInPolygon({5, 5}, square));
  EXPECT_FALSE(pointInPolygon({15, 5}, square));
  EXPECT_FALSE(pointInPolygon({5, -1}, square));
  const Point triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  EXPECT_TRUE(pointInPolygon({2, 2}, triangle));
  EXPECT_FALSE(pointInPolygon({8, 8}, triangle));
  // An empty span answers false.
  EXPECT_FALSE(pointInPolygon({5, 5}, std::span<const Point>()));
  const Point flat[] = {{0, 0}, {10, 0}};  // a polygon of no area never contains anything
  EXPECT_FALSE(pointInPolygon({5, 0}, flat));
}

TEST(InsetPolygon, SquareMovesInsideAndCollinearVertexStays) {
  // Clockwise on screen (y down): top edge runs right.
  std::vector<Point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // Distances are given per edge, edge i running from point i to point i + 1: top 1, right 2,
  // bottom 1, left 2. The corners therefore land at x 2 or 8 and y 1 or 9.
  const double d[] = {1, 2, 1, 2};
  insetPolygon(square, d);
  expectNear(square[0], {2, 1});
  expectNear(square[1], {8, 1});
  expectNear(square[2], {8, 9});
  expectNear(square[3], {2, 9});

  // Point 1 lies between two collinear edges: it keeps its place.
  std::vector<Point> withMid = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
  const double one[] = {1, 1, 1, 1, 1};
  insetPolygon(withMid, one);
  EXPECT_EQ(withMid[1], (Point{5, 0}));
  // Point 2 becomes the corner where the moved top and right edges meet, one unit in along each.
  expectNear(withMid[2], {9, 1});

  // A slanted edge moves perpendicular to itself by its distance.
  std::vector<Point> diamond = {{0, 5}, {5, 0}, {10, 5}, {5, 10}};
  // Moving a 45-degree edge by sqrt(2) shifts each right-angled vertex 2 along its axis, so (0, 5)
  // goes to (2, 5).
  const double s[] = {std::sqrt(2.0), std::sqrt(2.0), std::sqrt(2.0), std::sqrt(2.0)};
  insetPolygon(diamond, s);
  expectNear(diamond[0], {2, 5});
  expectNear(diamond[1], {5, 2});
  expectNear(diamond[2], {8, 5});
  expectNear(diamond[3], {5, 8});
}

TEST(InsetPolygon, PointsOnASlantedLineUpToRoundingKeepTheirPlace) {
  // A cell whose right side is one slanted line through two vertices placed on it (positions rounded as
  // float ratios leave them a hair off the line): no point of the inset outline may leave the cell.
  const float ratios[] = {1.0f / 3, 2.0f / 3};
  const Point top{192.3288, 0}, bottom{180, 300};
  std::vector<Point> cell = {{0, 0}, top};
  for (float r : ratios)
    cell.push_back({top.x + (bottom.x - top.x) * r, top.y + (bottom.y - top.y) * static_cast<double>(r)});
  cell.push_back(bottom);
  cell.push_back({0, 300});
  const std::vector<Point> before = cell;
  // The top, bottom and left edges (0, 4, 5) stay put, while the three pieces of the slanted side
  // each move in by 1.
  const double d[] = {0, 1, 1, 1, 0, 0};
  insetPolygon(cell, d);
  // Every point must stay between y 0 and 300 and move by at most 2 from where it was.
  for (size_t i = 0; i < cell.size(); ++i) {
    EXPECT_GE(cell[i].y, -1e-9) << i;
    EXPECT_LE(cell[i].y, 300 + 1e-9) << i;
    EXPECT_LE(std::hypot(cell[i].x - before[i].x, cell[i].y - before[i].y), 2) << i;
  }
}

TEST(InsetPolygon, MissingDistancesCountAsZeroAndPointsMayCoincide) {
  std::vector<Point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // Only edge 0 gets a distance; the others count as 0. So only the top edge drops by 1, and its
  // end points slide down the unmoved sides.
  const double d[] = {1};
  insetPolygon(square, d);
  expectNear(square[0], {0, 1});
  expectNear(square[1], {10, 1});
  expectNear(square[2], {10, 10});
  // A repeated point makes a zero-length edge; the results need only be finite.
  std::vector<Point> dup = {{0, 0}, {0, 0}, {10, 0}, {10, 10}};
  const double e[] = {1, 1, 1, 1};
  insetPolygon(dup, e);
  for (const Point& p : dup) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // An empty polygon is accepted.
  insetPolygon(std::span<Point>(), e);
}

TEST(PinchRotate, ScalesAndTurnsWithTheFingers) {
  // Each TouchLocations holds one finger's new and old position. Here finger 1 moves from (10, 0)
  // to (20, 0) while finger 2 stays at the origin, which doubles their distance.
  const TouchLocations a{{20, 0}, {10, 0}}, b{{0, 0}, {0, 0}};
  const AffineTransform doubled = pinchRotateTransform(AffineTransform::identity(), a, b, false);
  expectNear(doubled.apply(Point{1, 1}), {2, 2});

  // Finger 1 swings from east to south of finger 2: a quarter turn clockwise on screen.
  const TouchLocations c{{0, 10}, {10, 0}};
  const AffineTransform turned = pinchRotateTransform(AffineTransform::identity(), c, b, false);
  expectNear(turned.apply(Point{1, 0}), {0, 1});
  // The flag reverses the direction of the turn.
  const AffineTransform inverted = pinchRotateTransform(AffineTransform::identity(), c, b, true);
  expectNear(inverted.apply(Point{1, 0}), {0, -1});

  // Scale and turn are applied before the given transform.
  const AffineTransform moved = pinchRotateTransform(AffineTransform::translation(5, 5), a, b, false);
  // (1, 1) is doubled to (2, 2), then the translation adds (5, 5).
  expectNear(moved.apply(Point{1, 1}), {7, 7});

  // A missing touch counts as (0, 0).
  const AffineTransform alone = pinchRotateTransform(AffineTransform::identity(), a, std::nullopt, false);
  // With finger 2 absent it is taken at the origin, which matches the first case and gives the
  // same doubling.
  expectNear(alone.apply(Point{1, 1}), {2, 2});
}

TEST(PinchRotate, CoincidingFingersLeaveTheTransform) {
  const AffineTransform t = AffineTransform::translation(3, 4);
  const TouchLocations same{{5, 5}, {5, 5}};
  const TouchLocations moving{{5, 5}, {9, 9}};
  // When the fingers coincide, either now or before, no ratio or angle can be formed and t is
  // returned unchanged.
  EXPECT_EQ(pinchRotateTransform(t, same, same, false), t);
  EXPECT_EQ(pinchRotateTransform(t, moving, same, false), t);  // touching now
  // With both fingers missing, both are at the origin, so they coincide.
  EXPECT_EQ(pinchRotateTransform(t, std::nullopt, std::nullopt, false), t);
}

}  // namespace
