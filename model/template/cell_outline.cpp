#include "model/template/cell_outline.h"

namespace quilt {

namespace {

// > 0 when c lies clockwise on screen from the direction a -> b, < 0 anticlockwise, 0 on the line.
double turn(gfx::Point a, gfx::Point b, gfx::Point c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool edgesCross(gfx::Point p1, gfx::Point p2, gfx::Point p3, gfx::Point p4) {
  const double d1 = turn(p1, p2, p3), d2 = turn(p1, p2, p4);
  const double d3 = turn(p3, p4, p1), d4 = turn(p3, p4, p2);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

double signedCellArea(const std::vector<gfx::Point>& outline) {
  double twice = 0;
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const gfx::Point a = outline[i], b = outline[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

bool isSoundCellOutline(const std::vector<gfx::Point>& outline) {
  const size_t n = outline.size();
  if (n < 3 || !(signedCellArea(outline) > 0)) return false;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the last edge and the first share vertex 0
      if (edgesCross(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n])) return false;
    }
  }
  return true;
}

}  // namespace quilt
