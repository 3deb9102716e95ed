#include "foundation/polygon_paths.h"

#include <vector>

#include "foundation/geometry_utilities.h"

namespace quilt {

using gfx::Point;

namespace {

struct Segment {
  Point start, end;
};

// Edge i runs from point i to point i + 1 (the last back to point 0), shortened by d at both ends.
std::vector<Segment> shortenedEdges(std::span<const Point> points, double d) {
  const size_t n = points.size();
  std::vector<Segment> edges(n);
  for (size_t i = 0; i < n; ++i) {
    edges[i] = {points[i], points[(i + 1) % n]};
    shortenSegment(edges[i].start, edges[i].end, d);
  }
  return edges;
}

Point midpoint(Point a, Point b) {
  return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

bool flagAt(std::span<const uint8_t> flags, size_t i) {
  return i < flags.size() && flags[i] != 0;
}

// The walk shared by the rounded forms: from the middle of the first edge, round (or, when `rounded`
// says no, pass sharply through) corners 1 ... n-1 and then corner 0, each time ending at the middle of
// the edge that leaves the corner.
template <typename Rounded>
void addRoundedWalk(gfx::Path& path, std::span<const Point> points, double radius, Rounded rounded) {
  const size_t n = points.size();
  if (n == 0) return;
  path.moveTo(midpoint(points[0], points[1 % n]));
  for (size_t step = 1; step <= n; ++step) {
    const size_t corner = step % n;
    const Point next = midpoint(points[corner], points[(corner + 1) % n]);
    if (rounded(corner)) {
      path.addArcToPoint(points[corner], next, radius);
    } else {
      path.lineTo(points[corner]);
      path.lineTo(next);
    }
  }
  path.close();
}

}  // namespace

void addPolygonToPath(gfx::Path& path, std::span<const Point> points) {
  if (points.empty()) return;
  path.moveTo(points[0]);
  for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
  path.close();
}

void addChamferedPolygonToPath(gfx::Path& path, std::span<const Point> points, double d) {
  std::vector<Point> corners;
  for (const Segment& e : shortenedEdges(points, d)) {
    corners.push_back(e.start);
    corners.push_back(e.end);
  }
  addPolygonToPath(path, corners);
}

void addCornerChamferedPolygonToPath(gfx::Path& path, std::span<const Point> points,
                                     std::span<const uint8_t> flags, double d) {
  const size_t n = points.size();
  if (n == 0) return;
  const std::vector<Segment> edges = shortenedEdges(points, d);
  path.moveTo(flagAt(flags, 0) ? edges[0].start : points[0]);
  for (size_t i = 1; i < n; ++i) {
    if (flagAt(flags, i)) {
      path.lineTo(edges[i - 1].end);
      path.lineTo(edges[i].start);
    } else {
      path.lineTo(points[i]);
    }
  }
  if (flagAt(flags, 0)) path.lineTo(edges[n - 1].end);
  path.close();
}

void addRoundedPolygonToPath(gfx::Path& path, std::span<const Point> points, double radius) {
  addRoundedWalk(path, points, radius, [](size_t) { return true; });
}

void addCornerRoundedPolygonToPath(gfx::Path& path, std::span<const Point> points,
                                   std::span<const uint8_t> flags, double radius) {
  addRoundedWalk(path, points, radius, [&](size_t corner) { return flagAt(flags, corner); });
}

void addPathInRect(gfx::Context& context, const gfx::Path& path, const gfx::Rect& rect) {
  context.save();
  context.translate(rect.origin.x, rect.origin.y);
  context.scale(rect.size.width, rect.size.height);
  context.addPath(path);
  context.restore();
}

}  // namespace quilt
