#include "foundation/tail_paths.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry_utilities.h"

namespace quilt {

using gfx::Point;

namespace {

gfx::Path finish(gfx::Path path, const gfx::AffineTransform* transform) {
  if (transform) path.transform(*transform);
  return path;
}

// More ellipses than this only come from a trail far longer than any page.
constexpr int kMaxBubbles = 10000;

}  // namespace

gfx::Path createTriangleTailPath(const gfx::AffineTransform* transform, Point base, Point tip, double width) {
  Point b1, b2;
  perpendicularPoints(b1, b2, base, tip, width / 2);
  gfx::Path path;
  path.moveTo(b1);
  path.lineTo(tip);
  path.lineTo(b2);
  path.close();
  return finish(std::move(path), transform);
}

gfx::Path createCurvedTailPath(const gfx::AffineTransform* transform, Point base, Point tip, double width) {
  Point b1, b2, t1, t2;
  perpendicularPointsAtEnds(b1, b2, t1, t2, base, tip, width / 2, width / 8);
  gfx::Path path;
  path.moveTo(b1);
  path.quadTo(t1, tip);
  path.quadTo(t2, b2);
  path.close();
  return finish(std::move(path), transform);
}

gfx::Path createBentTailPath(const gfx::AffineTransform* transform, Point base, Point tip, double width) {
  const double slope = (base.y - tip.y) / (base.x - tip.x);
  if (-0.5 < slope && slope < 0.5) return createTriangleTailPath(transform, base, tip, 0.75 * width);
  Point b1, b2, t1, t2;
  perpendicularPointsAtEnds(b1, b2, t1, t2, base, tip, width / 2, width / 2);
  const bool rightward = base.x <= tip.x;
  const Point a = rightward ? b1 : b2;
  const Point b = rightward ? b2 : b1;
  const Point t = rightward ? t1 : t2;
  const double midY = (base.y + tip.y) / 2, midX = (base.x + tip.x) / 2;
  gfx::Path path;
  path.moveTo(a);
  path.quadTo({a.x, midY}, tip);
  path.curveTo({midX, t.y}, {b.x, midY}, b);
  path.close();
  return finish(std::move(path), transform);
}

gfx::Path createBubbleTrailPath(const gfx::AffineTransform* transform, Point end, Point start, double width) {
  gfx::Path path;
  const Point control{end.x, start.y};
  const double length = std::hypot(end.x - start.x, end.y - start.y);
  if (!std::isfinite(length)) return path;
  const double dx = std::trunc(end.x - start.x), dy = std::trunc(end.y - start.y);
  // A trail with no whole-point rise runs across: evenly spaced, as for any g >= 1.
  const double g = dy == 0 ? 1 : std::fabs(dx) / std::fabs(dy);
  const double l = 1 - std::min(g, 1.0);
  double s = 0;
  for (int bubbles = 0; s < length && bubbles < kMaxBubbles; ++bubbles) {
    const double t = s / length;
    const Point p = quadBezierPoint(start, control, end, t);
    const double w = (width - 10) * t + 10;
    const double h = 0.8 * w;
    path.addEllipseInRect(gfx::Rect(p.x - w / 2, p.y - h / 2, w, h));
    const double r = l * (length - s) / length;
    const double step = 1.5 * w + 40 * r * r;
    if (!(step > 0)) break;  // a width far below 10 would walk backwards forever
    s += step;
  }
  return finish(std::move(path), transform);
}

}  // namespace quilt
