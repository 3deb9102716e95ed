/*
 * Builds the tail shapes of speech balloons from a base point, a tip point and a width. Triangle,
 * curved and bent each give one closed path, and bent falls back to triangle for shallow tails.
 * The bubble trail is a path of separate ellipses.
 */
#include "model/balloon/balloon_tails.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry_utilities.h"

namespace quilt::balloon_tails {

gfx::Path triangle(gfx::Point base, gfx::Point tip, double width) {
  gfx::Point side1, side2;
  // side1 and side2 lie width / 2 either side of the base, across the base-to-tip line; the path
  // runs side1, tip, side2 and closes back across the base.
  perpendicularPoints(side1, side2, base, tip, width / 2);
  gfx::Path path;
  path.moveTo(side1);
  path.lineTo(tip);
  path.lineTo(side2);
  path.close();
  return path;
}

gfx::Path curved(gfx::Point base, gfx::Point tip, double width) {
  gfx::Point base1, base2, tip1, tip2;
  // The closing line runs straight across the base from base2 back to base1.
  perpendicularPointsAtEnds(base1, base2, tip1, tip2, base, tip, width / 2, width / 8);
  gfx::Path path;
  path.moveTo(base1);
  path.quadTo(tip1, tip);
  path.quadTo(tip2, base2);
  path.close();
  return path;
}

gfx::Path bent(gfx::Point base, gfx::Point tip, double width) {
  // A vertical tail (base.x equal to tip.x) divides by zero and gives an infinite slope, which
  // lies outside (-0.5, 0.5) and takes the hook path; base (0, 0) and tip (40, 10) give 0.25 and a
  // triangle.
  const double slope = (base.y - tip.y) / (base.x - tip.x);
  if (slope > -0.5 && slope < 0.5) return triangle(base, tip, 0.75 * width);
  gfx::Point base1, base2, tip1, tip2;
  perpendicularPointsAtEnds(base1, base2, tip1, tip2, base, tip, width / 2, width / 2);
  // Swapping the side points for leftward tails mirrors the hook, so it curls the same way
  // relative to the tail's direction.
  const bool rightwards = base.x <= tip.x;
  const gfx::Point a = rightwards ? base1 : base2;
  const gfx::Point b = rightwards ? base2 : base1;
  const gfx::Point t = rightwards ? tip1 : tip2;
  const double midY = (base.y + tip.y) / 2, midX = (base.x + tip.x) / 2;
  gfx::Path path;
  path.moveTo(a);
  path.quadTo({a.x, midY}, tip);
  path.curveTo({midX, t.y}, {b.x, midY}, b);
  path.close();
  return path;
}

gfx::Path bubbleTrail(gfx::Point end, gfx::Point start, double width) {
  const gfx::Point control{end.x, start.y};
  const double length = std::hypot(end.x - start.x, end.y - start.y);
  const double dx = std::trunc(end.x - start.x), dy = std::trunc(end.y - start.y);
  // A trail with no height to speak of runs across: evenly spaced (a zero height would divide by zero).
  const double across = dy == 0 ? 1 : std::min(std::fabs(dx) / std::fabs(dy), 1.0);
  const double crowding = 1 - across;
  gfx::Path path;
  double s = 0;
  // A zero length never enters the loop, so t never divides by zero; the count cap ends the loop
  // even when widths near zero make the steps tiny.
  for (int count = 0; s < length && count < kMaxTrailEllipses; ++count) {
    const double t = s / length;
    const gfx::Point centre = quadBezierPoint(start, control, end, t);
    const double w = (width - 10) * t + 10;
    path.addEllipseInRect(rectCenteredAtPoint(centre, {w, 0.8 * w}));
    // The extra gap 40·r² shrinks toward the end. Example: dx 30 and dy 60 give crowding 0.5, so
    // the first step is 1.5·10 + 40·0.25 = 25.
    const double r = crowding * (length - s) / length;
    s += 1.5 * w + 40 * r * r;
  }
  return path;
}

}  // namespace quilt::balloon_tails
