/*
 * Point and rectangle arithmetic for layout, drawing and touch handling. The in-place functions
 * change their first argument and return it, so calls can be chained. The value functions build
 * new points and rectangles, several of them on top of the in-place ones. insetPolygon shifts each
 * cell edge by its own distance and rejoins neighbouring edges where their lines cross, using
 * lineIntersection. pinchRotateTransform turns the movement of two touches into a scale and a
 * rotation of a transform.
 */
#include "foundation/geometry_utilities.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quilt {

using gfx::Point;
using gfx::Rect;

// ---- In place ----

Point& addPoints(Point& point, Point other) {
  point.x += other.x;
  point.y += other.y;
  return point;
}
// addPointsForVertex and addPointsForItem compute the same sum as addPoints.
Point& addPointsForVertex(Point& point, Point other) {
  return addPoints(point, other);
}
Point& addPointsForItem(Point& point, Point other) {
  return addPoints(point, other);
}

Point& subtractPoints(Point& point, Point other) {
  point.x -= other.x;
  point.y -= other.y;
  return point;
}

Point& scalePoint(Point& point, double factor) {
  point.x *= factor;
  point.y *= factor;
  return point;
}

Point& multiplyPoints(Point& point, Point other) {
  point.x *= other.x;
  point.y *= other.y;
  return point;
}

Point& dividePoints(Point& point, Point other) {
  point.x /= other.x;
  point.y /= other.y;
  return point;
}

// Origin and size are multiplied alike, so the rect scales about (0,0). For example, (10,20,30,40)
// by (2,0.5) becomes (20,10,60,20).
Rect& scaleRectBySize(Rect& rect, Point factors) {
  rect.origin.x *= factors.x;
  rect.size.width *= factors.x;
  rect.origin.y *= factors.y;
  rect.size.height *= factors.y;
  return rect;
}
Rect& scaleRectBySize(Rect& rect, gfx::Size factors) {
  return scaleRectBySize(rect, Point{factors.width, factors.height});
}

// A negative d insets. For example, outsetting (10,10,20,20) by 2 gives (8,8,24,24).
Rect& outsetRect(Rect& rect, double d) {
  rect.origin.x -= d;
  rect.origin.y -= d;
  rect.size.width += 2 * d;
  rect.size.height += 2 * d;
  return rect;
}

Rect& roundRectInward(Rect& rect) {
  const double x = std::ceil(rect.minX()), y = std::ceil(rect.minY());
  const double right = std::floor(rect.maxX()), bottom = std::floor(rect.maxY());
  rect = Rect(x, y, right - x, bottom - y);
  return rect;
}

// Each point is read as a fraction of the rect. For example, (0.5,1) in (10,20,100,50) becomes
// (60,70).
std::span<Point> mapUnitPointsToRect(std::span<Point> points, const Rect& rect) {
  for (Point& p : points) {
    p.x = rect.origin.x + rect.size.width * p.x;
    p.y = rect.origin.y + rect.size.height * p.y;
  }
  return points;
}

// Only the rect's size is read: its origin and size are replaced by the placement within bounds,
// and the scale used is returned. coverRectWithSize does the same with Fill.
double fitSizeIntoRect(Rect& rect, const Rect& bounds) {
  const gfx::AspectPlacement placed = gfx::placeWithAspect(rect.size, bounds, gfx::Aspect::Fit);
  rect = placed.rect;
  return placed.scale;
}

double coverRectWithSize(Rect& rect, const Rect& bounds) {
  const gfx::AspectPlacement placed = gfx::placeWithAspect(rect.size, bounds, gfx::Aspect::Fill);
  rect = placed.rect;
  return placed.scale;
}

namespace {

// Moves a and b toward each other by `step` on one axis: the smaller coordinate grows.
void closeIn(double& a, double& b, double step) {
  // If a equals b, the else branch runs and the two move apart.
  if (a < b) {
    a += step;
    b -= step;
  } else {
    a -= step;
    b += step;
  }
}

}  // namespace

// Both ends move d along the segment, so its length drops by 2d. For a slanted segment, dx =
// d/sqrt(m²+1) and dy = |m·dx| split a step of length d into its two axis parts. For example,
// (0,0)-(3,4) with d=1 has m=4/3, dx=0.6 and dy=0.8, and becomes (0.6,0.8)-(2.4,3.2), of length 3.
void shortenSegment(Point& start, Point& end, double d) {
  if (start.x == end.x) {
    closeIn(start.y, end.y, d);
  } else if (start.y == end.y) {
    closeIn(start.x, end.x, d);
  } else {
    const double m = (end.y - start.y) / (end.x - start.x);
    const double dx = d / std::sqrt(m * m + 1);
    const double dy = std::fabs(m * dx);
    closeIn(start.x, end.x, dx);
    closeIn(start.y, end.y, dy);
  }
}

// ---- Values ----

Rect makeRect(double x, double y, double width, double height) {
  return Rect(x, y, width, height);
}

Point pointWithOffset(double dx, double dy, Point point) {
  return addPoints(point, Point{dx, dy});
}

// t=0 gives a and t=1 gives b; a t outside 0..1 extends the line beyond them.
Point lerpPoints(Point a, Point b, double t) {
  return {(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y};
}

// Quadratic Bézier with weights u², 2tu and t². At t=0.5 it gives (p0 + 2·p1 + p2)/4.
Point quadBezierPoint(Point p0, Point p1, Point p2, double t) {
  const double u = 1 - t;
  return {u * u * p0.x + 2 * t * u * p1.x + t * t * p2.x, u * u * p0.y + 2 * t * u * p1.y + t * t * p2.y};
}

Point rectCenter(const Rect& rect) {
  return rect.center();
}

Rect rectCenteredAtPoint(Point center, gfx::Size size) {
  return Rect(center.x - size.width * 0.5, center.y - size.height * 0.5, size.width, size.height);
}

// Moves only the sides the point lies beyond; a point inside leaves the rect unchanged. For
// example, (0,0,10,10) with (-5,15) becomes (-5,0,15,15).
Rect rectExpandedToPoint(const Rect& rect, Point point) {
  Rect r = rect;
  const double maxX = rect.origin.x + rect.size.width, maxY = rect.origin.y + rect.size.height;
  if (point.x < rect.origin.x) {
    r.origin.x = point.x;
    r.size.width = maxX - point.x;
  } else if (point.x > maxX) {
    r.size.width = point.x - rect.origin.x;
  }
  if (point.y < rect.origin.y) {
    r.origin.y = point.y;
    r.size.height = maxY - point.y;
  } else if (point.y > maxY) {
    r.size.height = point.y - rect.origin.y;
  }
  return r;
}

Rect boundingRectOfPoints(std::span<const Point> points) {
  double minX = 99999, minY = 99999, maxX = -99999, maxY = -99999;
  for (const Point& p : points) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The position of the point's projection along a→b, with 0 at a and 1 at b. For example, a=(0,0),
// b=(10,0) and the point (5,3) give 0.5.
double projectionRatio(Point point, Point a, Point b) {
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double lengthSquared = ex * ex + ey * ey;
  // A segment of no length has no direction to project on.
  if (lengthSquared == 0) return 0;
  return ((point.x - a.x) * ex + (point.y - a.y) * ey) / lengthSquared;
}

// Intersects the infinite lines through the two pairs of points, not the segments, and leaves outX
// and outY untouched when it does not intersect. For example, (0,0)-(2,2) and (0,2)-(2,0) give a
// denominator of -8, a=0 and b=-4, so the result is (1,1).
int lineIntersection(double& outX, double& outY, double x1, double y1, double x2, double y2, double x3,
                     double y3, double x4, double y4) {
  const double denominator = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
  // A non-finite denominator, coming from an infinite or NaN coordinate, also counts as parallel.
  if (denominator == 0 || !std::isfinite(denominator)) return kLinesParallel;
  const double a = x1 * y2 - y1 * x2, b = x3 * y4 - y3 * x4;
  outX = (a * (x3 - x4) - (x1 - x2) * b) / denominator;
  outY = (a * (y3 - y4) - (y1 - y2) * b) / denominator;
  return kLinesIntersect;
}

bool intersectLines(Point& out, Point p1, Point p2, Point p3, Point p4) {
  return lineIntersection(out.x, out.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y) == kLinesIntersect;
}

namespace {

// The pair at p for the direction of p-q; `k` is dx/dy of the segment (unused for axis-parallel ones).
void perpendicularPair(Point& out1, Point& out2, Point p, bool horizontal, bool vertical, double k,
                       double d) {
  // k is dx/dy, so (1,-k) is perpendicular to the segment, and dividing by sqrt(k²+1) puts each
  // point exactly d from p. For example, p=(0,0), q=(1,1) and k=1 give (s,-s) and (-s,s) with
  // s=d/√2.
  if (horizontal) {
    out1 = {p.x, p.y + d};
    out2 = {p.x, p.y - d};
  } else if (vertical) {
    out1 = {p.x + d, p.y};
    out2 = {p.x - d, p.y};
  } else {
    const double s = d / std::sqrt(k * k + 1);
    out1 = {p.x + s, p.y - k * s};
    out2 = {p.x - s, p.y + k * s};
  }
}

}  // namespace

void perpendicularPoints(Point& out1, Point& out2, Point p, Point q, double d) {
  // When p equals q, both flags are true and the horizontal branch wins, giving points above and
  // below p.
  const bool horizontal = p.y == q.y, vertical = p.x == q.x;
  const double k = (horizontal || vertical) ? 0 : (q.x - p.x) / (q.y - p.y);
  perpendicularPair(out1, out2, p, horizontal, vertical, k, d);
}

void perpendicularPointsAtEnds(Point& outP1, Point& outP2, Point& outQ1, Point& outQ2, Point p, Point q,
                               double dp, double dq) {
  const bool horizontal = p.y == q.y, vertical = p.x == q.x;
  const double k = (horizontal || vertical) ? 0 : (q.x - p.x) / (q.y - p.y);
  // Both ends use the one direction k, each with its own distance. The four points therefore lie
  // on two lines perpendicular to the segment.
  perpendicularPair(outP1, outP2, p, horizontal, vertical, k, dp);
  perpendicularPair(outQ1, outQ2, q, horizontal, vertical, k, dq);
}

bool pointInRectInclusive(Point point, const Rect& rect) {
  return point.x >= rect.origin.x && point.x <= rect.origin.x + rect.size.width - 1 &&
         point.y >= rect.origin.y && point.y <= rect.origin.y + rect.size.height - 1;
}

// Even-odd test: it counts the edges crossed by a ray going right from the point. The half-open
// span test counts a vertex at the ray's height only once and never picks a horizontal edge, so
// b.y-a.y is never zero in the division. An empty polygon gives false.
bool pointInPolygon(Point point, std::span<const Point> polygon) {
  const size_t n = polygon.size();
  bool inside = false;
  for (size_t i = 0; i < n; ++i) {
    const Point a = polygon[i], b = polygon[(i + 1) % n];
    const bool spans = (a.y <= point.y && point.y < b.y) || (b.y <= point.y && point.y < a.y);
    if (spans && point.x < a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
  }
  return inside;
}

namespace {
// The sine of the angle below which two edges count as one line: far above float rounding of template
// positions (about 1e-7), far below any corner a layout draws.
constexpr double kCollinearSine = 1e-5;
}  // namespace

// Works in two passes. The first moves every edge i (points[i] to points[i+1]) by distances[i];
// the second sets each vertex to where its two moved edges meet. The moved edges are computed from
// the original points, so writing the points in the second pass cannot disturb later
// intersections.
void insetPolygon(std::span<Point> points, std::span<const double> distances) {
  const size_t n = points.size();
  if (n == 0) return;
  struct Edge {
    Point a, b;
  };
  std::vector<Edge> moved(n);
  for (size_t i = 0; i < n; ++i) {
    const Point p0 = points[i], p1 = points[(i + 1) % n];
    // An edge with no distance in the span stays where it is.
    const double d = i < distances.size() ? distances[i] : 0;
    Point offset;
    if (p1.y != p0.y) {
      if (p1.x == p0.x) {
        offset = {p1.y > p0.y ? -d : d, 0};
      } else {
        const double k = (p1.x - p0.x) / (p1.y - p0.y);
        const double h = d / std::sqrt(k * k + 1);
        offset = {h, -k * h};
        const double ex = p1.x - p0.x, ey = p1.y - p0.y;
        // Flips the offset so that the edge crossed with the offset is never negative. Horizontal
        // and vertical edges get the same side, so every edge moves toward the same side relative
        // to its own direction.
        if (ex * offset.y - ey * offset.x < 0) offset = {-offset.x, -offset.y};
      }
    } else {
      offset = {0, p1.x > p0.x ? d : -d};
    }
    moved[i] = {p0 + offset, p1 + offset};
  }
  for (size_t j = 0; j < n; ++j) {
    const Edge &e = moved[j], &f = moved[(j + 1) % n];
    // Edges that run on in one line up to rounding (a vertex placed on a line between two others) count as
    // parallel: their meeting point would lie far away and draw a spike out of the cell.
    const double ex = e.b.x - e.a.x, ey = e.b.y - e.a.y, fx = f.b.x - f.a.x, fy = f.b.y - f.a.y;
    const double lengths = std::hypot(ex, ey) * std::hypot(fx, fy);
    // The cross product equals |e||f|·sinθ, so this compares the sine with kCollinearSine.
    // Zero-length edges pass too, and the vertex then keeps its original, unmoved position.
    if (std::fabs(ex * fy - ey * fx) <= kCollinearSine * lengths) continue;
    Point meet;
    // Vertex j+1 ends edge j and starts edge j+1.
    if (intersectLines(meet, e.a, e.b, f.a, f.b)) points[(j + 1) % n] = meet;
  }
}

namespace {

// Angle of the line from touch 2 to touch 1, measured from the x axis; y grows downwards.
double pairAngle(Point t1, Point t2, double distance) {
  // The clamp keeps rounding from pushing the cosine past ±1, where acos would give NaN. acos
  // gives 0..π, and the sign from the y difference extends this to -π..π.
  const double c = std::clamp((t1.x - t2.x) / distance, -1.0, 1.0);
  const double angle = std::acos(c);
  return (t1.y - t2.y < 0) ? -angle : angle;
}

double distanceBetween(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

gfx::AffineTransform pinchRotateTransform(const gfx::AffineTransform& transform,
                                          const std::optional<TouchLocations>& touch1,
                                          const std::optional<TouchLocations>& touch2, bool invertRotation) {
  // A missing touch is replaced by a default-constructed TouchLocations.
  const TouchLocations t1 = touch1.value_or(TouchLocations{});
  const TouchLocations t2 = touch2.value_or(TouchLocations{});
  const double now = distanceBetween(t1.current, t2.current);
  const double before = distanceBetween(t1.previous, t2.previous);
  // A zero distance would divide by zero both in the scale and in pairAngle, so the transform is
  // returned unchanged.
  if (now == 0 || before == 0 || !std::isfinite(now) || !std::isfinite(before)) return transform;
  // For example, touches 100 apart before and 150 now scale by 1.5. turn is the change in the
  // angle of the line between the touches.
  const double scale = now / before;
  double turn = pairAngle(t1.current, t2.current, now) - pairAngle(t1.previous, t2.previous, before);
  if (invertRotation) turn = -turn;
  return transform.scaled(scale, scale).rotated(turn);
}

}  // namespace quilt
