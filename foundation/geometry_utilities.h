// Plain functions on points, rects, segments and lines: the arithmetic that templates, pages, cells,
// items and the photo tray share.
//
// Functions that change a value in place take it first, by reference, and return it, so calls chain.
// Functions that make a new value return it. Everything is stateless and safe on any thread.
#pragma once

#include <optional>
#include <span>

#include "platform/graphics/geometry.h"

namespace quilt {

// ---- In place ----

gfx::Point& addPoints(gfx::Point& point, gfx::Point other);
gfx::Point& addPointsForVertex(gfx::Point& point, gfx::Point other);  // the same as addPoints
gfx::Point& addPointsForItem(gfx::Point& point, gfx::Point other);    // the same as addPoints
gfx::Point& subtractPoints(gfx::Point& point, gfx::Point other);
gfx::Point& scalePoint(gfx::Point& point, double factor);
gfx::Point& multiplyPoints(gfx::Point& point, gfx::Point other);
gfx::Point& dividePoints(gfx::Point& point, gfx::Point other);
// x and width times factors.x, y and height times factors.y.
gfx::Rect& scaleRectBySize(gfx::Rect& rect, gfx::Point factors);
gfx::Rect& scaleRectBySize(gfx::Rect& rect, gfx::Size factors);
// Grows the rect by d on every side.
gfx::Rect& outsetRect(gfx::Rect& rect, double d);
// Shrinks the rect to whole numbers inside itself: the origin rounds up, the far edges round down.
gfx::Rect& roundRectInward(gfx::Rect& rect);
// Maps every point from unit-square coordinates into the rect.
std::span<gfx::Point> mapUnitPointsToRect(std::span<gfx::Point> points, const gfx::Rect& rect);
// Aspect fit: scales the rect's size by the smaller of the two ratios to bounds (a tie takes the height
// ratio) and centres it in bounds: it spans bounds exactly on one axis. Returns the scale.
double fitSizeIntoRect(gfx::Rect& rect, const gfx::Rect& bounds);
// Aspect fill: the same with the larger ratio; the rect overflows bounds on one axis, centred.
double coverRectWithSize(gfx::Rect& rect, const gfx::Rect& bounds);
// Moves both ends of the segment toward each other by d along it.
void shortenSegment(gfx::Point& start, gfx::Point& end, double d);

// ---- Values ----

// The rect with exactly these four values (a negative size is kept as given).
gfx::Rect makeRect(double x, double y, double width, double height);

gfx::Point pointWithOffset(double dx, double dy, gfx::Point point);
gfx::Point lerpPoints(gfx::Point a, gfx::Point b, double t);  // a at t = 0, b at t = 1
gfx::Point quadBezierPoint(gfx::Point p0, gfx::Point p1, gfx::Point p2, double t);
gfx::Point rectCenter(const gfx::Rect& rect);
gfx::Rect rectCenteredAtPoint(gfx::Point center, gfx::Size size);
// The rect grown, axis by axis, to contain the point.
gfx::Rect rectExpandedToPoint(const gfx::Rect& rect, gfx::Point point);
// Bounding rect. The running minimum starts at 99999 and the maximum at -99999, so no points give the
// origin (99999, 99999) and the size (-199998, -199998), which callers recognise.
gfx::Rect boundingRectOfPoints(std::span<const gfx::Point> points);
// Where the point projects onto the line a-b: 0 at a, 1 at b. 0 when a and b coincide.
double projectionRatio(gfx::Point point, gfx::Point a, gfx::Point b);

// Intersection of the line through (x1, y1), (x2, y2) with the line through (x3, y3), (x4, y4).
// Returns 2 for parallel or identical lines (outputs untouched), otherwise 1 with the point written.
inline constexpr int kLinesIntersect = 1;
inline constexpr int kLinesParallel = 2;
int lineIntersection(double& outX, double& outY, double x1, double y1, double x2, double y2, double x3,
                     double y3, double x4, double y4);
// The same for points; true only when the lines meet (out untouched otherwise).
bool intersectLines(gfx::Point& out, gfx::Point p1, gfx::Point p2, gfx::Point p3, gfx::Point p4);

// The two points at distance d from p on the perpendicular to p-q. For a slanted segment out1 lies at
// (p.x + s, p.y - k*s) with k = dx/dy and s = d / sqrt(k^2 + 1); a horizontal segment gives (p.x, p.y ± d),
// a vertical one (p.x ± d, p.y).
void perpendicularPoints(gfx::Point& out1, gfx::Point& out2, gfx::Point p, gfx::Point q, double d);
// The same at both ends (at p with dp, at q with dq) with one common direction, so outP1 and outQ1 lie
// on the same side.
void perpendicularPointsAtEnds(gfx::Point& outP1, gfx::Point& outP2, gfx::Point& outQ1, gfx::Point& outQ2,
                               gfx::Point p, gfx::Point q, double dp, double dq);

// True when x lies in [rect.x, rect.x + width - 1] and y in [rect.y, rect.y + height - 1]: the far edges
// are pulled in by one point.
bool pointInRectInclusive(gfx::Point point, const gfx::Rect& rect);
// Even-odd crossing test; false for no points. The polygon is closed implicitly.
bool pointInPolygon(gfx::Point point, std::span<const gfx::Point> polygon);

// Insets a closed polygon in place, one distance per edge (edge i runs from point i to point i + 1, the
// last edge back to point 0). A positive distance moves an edge toward the side where the cross product
// of the edge direction and the offset is positive: the inside of a polygon listed clockwise on screen.
// Each point becomes the intersection of its two moved edges, or keeps its place when they are parallel.
// Distances beyond the points are ignored; missing distances count as 0.
void insetPolygon(std::span<gfx::Point> points, std::span<const double> distances);

// Positions of one finger now and at the previous event, in the same window.
struct TouchLocations {
  gfx::Point current;
  gfx::Point previous;
};
// The transform scaled by the change of distance between two fingers and rotated by the change of the
// angle of the line between them (negated with invertRotation). A missing touch counts as (0, 0). When
// the two fingers coincide, now or before, no scale or angle can be measured and the transform is
// returned unchanged.
gfx::AffineTransform pinchRotateTransform(const gfx::AffineTransform& transform,
                                          const std::optional<TouchLocations>& touch1,
                                          const std::optional<TouchLocations>& touch2, bool invertRotation);

}  // namespace quilt
