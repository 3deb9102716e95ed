/*
 * Builds vector paths as a flat list of Move, Line, Quad, Cubic and Close elements, and answers
 * geometric questions about them. The builders append elements while tracking current_,
 * subpathStart_ and open_, and every segment builder goes through ensureSubpath so that each
 * subpath begins with a Move. Arcs, ellipses and rounded corners become cubic pieces through
 * appendArcCurves, which needs the current point to already sit at the arc's start. The queries
 * walk the elements: controlPointBounds reads the stored points, boundingBox solves for curve
 * extremes, and contains flattens the outline into edges and counts winding.
 */
#include "platform/graphics/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

void Path::moveTo(Point p) {
  elements_.push_back({Op::Move, {p, {}, {}}});
  current_ = subpathStart_ = p;
  // Once a Move is recorded, segments stop inserting moves; only close() clears this flag again.
  open_ = true;
}

void Path::ensureSubpath() {
  // On an empty path current_ is (0,0), so lineTo({5,5}) records Move(0,0) then Line(5,5); after
  // close() the new subpath starts at the closed one's start.
  if (!open_) moveTo(current_);
}

void Path::lineTo(Point p) {
  ensureSubpath();
  elements_.push_back({Op::Line, {p, {}, {}}});
  current_ = p;
}

void Path::quadTo(Point control, Point end) {
  ensureSubpath();
  elements_.push_back({Op::Quad, {control, end, {}}});
  current_ = end;
}

void Path::curveTo(Point control1, Point control2, Point end) {
  ensureSubpath();
  elements_.push_back({Op::Cubic, {control1, control2, end}});
  current_ = end;
}

void Path::close() {
  // A second close in a row, or a close on an empty path, adds nothing.
  if (!open_) return;
  elements_.push_back({Op::Close, {}});
  current_ = subpathStart_;
  open_ = false;
}

void Path::addRect(const Rect& r) {
  const Rect s = r.standardized();
  // The corners run minX,minY then maxX,minY, maxX,maxY and minX,maxY; the ellipse and rounded
  // rect turn the same way.
  moveTo({s.minX(), s.minY()});
  lineTo({s.maxX(), s.minY()});
  lineTo({s.maxX(), s.maxY()});
  lineTo({s.minX(), s.maxY()});
  close();
}

void Path::addLines(const Point* points, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // The first point always moves, so each call opens a new subpath; a count of 0 adds nothing.
    if (i == 0)
      moveTo(points[i]);
    else
      lineTo(points[i]);
  }
}

namespace {

constexpr double kPi = std::numbers::pi;
// Control-point distance for a quarter ellipse drawn as one cubic.

bool finite(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}
double length(Point p) {
  return std::hypot(p.x, p.y);
}

}  // namespace

void Path::appendArcCurves(Point center, double rx, double ry, double startAngle, double sweep) {
  // A zero sweep adds no curve, so an addArc with equal angles leaves only the move or line to its
  // start.
  if (sweep == 0) return;
  // Pieces of at most a quarter turn keep the cubic within a tiny fraction of the radius.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
  // The 1e-9 keeps an exact quarter turn at one piece instead of two; a sweep of 3π/2 gives 3
  // pieces of π/2 each.
  const double step = sweep / pieces;
  // For a quarter-turn piece, k = 4/3·tan(π/8) ≈ 0.5523 of the radius along each end tangent.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  double a0 = startAngle;
  for (int i = 0; i < pieces; ++i) {
    // The last piece ends exactly at startAngle + sweep rather than at the accumulated steps, so
    // rounding does not drift the end point.
    const double a1 = (i == pieces - 1) ? startAngle + sweep : a0 + step;
    const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    const Point p0{center.x + rx * c0, center.y + ry * s0};
    const Point p3{center.x + rx * c1, center.y + ry * s1};
    // Control points are offset along the tangent at each end and scaled by rx and ry, which makes
    // the ellipse the circle's construction stretched per axis.
    curveTo({p0.x - k * rx * s0, p0.y + k * ry * c0}, {p3.x + k * rx * s1, p3.y - k * ry * c1}, p3);
    a0 = a1;
  }
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
  if (!finite(center) || !std::isfinite(radius) || radius < 0 || !std::isfinite(startAngle) ||
      !std::isfinite(endAngle))
    return;
  constexpr double full = 2 * kPi;
  // Worked cases: anticlockwise from 0 to −π/2 gives −π/2, then fmod and +2π give 3π/2; clockwise
  // from 0 to π/2 gives −3π/2; anticlockwise over 5π is clamped to 2π. An anticlockwise −2π leaves
  // fmod at zero, so no curve is drawn.
  double sweep = endAngle - startAngle;
  if (!clockwise) {
    if (sweep < 0) {
      sweep = std::fmod(sweep, full);
      if (sweep < 0) sweep += full;
    } else {
      sweep = std::min(sweep, full);
    }
  } else {
    if (sweep > 0) {
      sweep = std::fmod(sweep, full);
      if (sweep > 0) sweep -= full;
    } else {
      sweep = std::max(sweep, -full);
    }
  }
  const Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
  // A non-empty path reaches the arc's start by a line, which satisfies appendArcCurves' need for
  // the current point to lie on the arc.
  if (elements_.empty())
    moveTo(start);
  else
    lineTo(start);
  appendArcCurves(center, radius, radius, startAngle, sweep);
}

void Path::addArcToPoint(Point tangent, Point end, double radius) {
  if (!finite(tangent) || !finite(end) || !std::isfinite(radius)) return;
  if (elements_.empty()) {
    moveTo(tangent);
    return;
  }
  const Point from = current_;
  Point u = from - tangent, v = end - tangent;
  const double lu = length(u), lv = length(v);
  // A zero radius, or a leg of zero length, has no tangent circle, so the corner stays sharp.
  if (radius <= 0 || lu == 0 || lv == 0) {
    lineTo(tangent);
    return;
  }
  u = u * (1 / lu);
  v = v * (1 / lv);
  const double cross = u.x * v.y - u.y * v.x;
  const double cosAngle = std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0);
  // Parallel or opposite legs (cross product near zero) leave no corner to round.
  if (std::fabs(cross) < 1e-12) {
    lineTo(tangent);
    return;
  }
  const double half = std::acos(cosAngle) / 2;  // half the angle between the two legs at the corner
  // For a right-angled corner, half is π/4, so the tangent points lie radius away from the corner,
  // and the center lies radius·√2 along the bisector.
  const double toTangentPoints = radius / std::tan(half);
  const Point t1 = tangent + u * toTangentPoints;
  const Point t2 = tangent + v * toTangentPoints;
  Point bisector = u + v;
  bisector = bisector * (1 / length(bisector));
  const Point center = tangent + bisector * (radius / std::sin(half));
  lineTo(t1);
  const double a1 = std::atan2(t1.y - center.y, t1.x - center.x);
  double sweep = std::atan2(t2.y - center.y, t2.x - center.x) - a1;
  // The sweep is wrapped into [−π, π] so the arc takes the short way between the tangent points,
  // inside the corner.
  if (sweep > kPi) sweep -= 2 * kPi;
  if (sweep < -kPi) sweep += 2 * kPi;
  appendArcCurves(center, radius, radius, a1, sweep);
}

void Path::addEllipseInRect(const Rect& r) {
  const Rect s = r.standardized();
  if (s.isNull()) return;
  const Point center = s.center();
  const double rx = s.size.width / 2, ry = s.size.height / 2;
  // The start at angle 0 is the right middle; the full 2π sweep becomes four quarter-turn cubics.
  moveTo({s.maxX(), center.y});
  appendArcCurves(center, rx, ry, 0, 2 * kPi);
  close();
}

void Path::addRoundedRect(const Rect& r, double cornerWidth, double cornerHeight) {
  const Rect s = r.standardized();
  if (s.isNull()) return;
  // Non-finite radii count as 0. Clamping to half of each side lets opposite corners meet but
  // never overlap.
  const double rx = std::clamp(std::isfinite(cornerWidth) ? cornerWidth : 0, 0.0, s.size.width / 2);
  const double ry = std::clamp(std::isfinite(cornerHeight) ? cornerHeight : 0, 0.0, s.size.height / 2);
  if (rx == 0 || ry == 0) {
    addRect(s);
    return;
  }
  const double x0 = s.minX(), y0 = s.minY(), x1 = s.maxX(), y1 = s.maxY();
  moveTo({x0 + rx, y0});
  lineTo({x1 - rx, y0});
  // Each preceding line ends at the quarter arc's start: top-right runs from −π/2 to 0, then
  // bottom-right, bottom-left and top-left in turn.
  appendArcCurves({x1 - rx, y0 + ry}, rx, ry, -kPi / 2, kPi / 2);
  lineTo({x1, y1 - ry});
  appendArcCurves({x1 - rx, y1 - ry}, rx, ry, 0, kPi / 2);
  lineTo({x0 + rx, y1});
  appendArcCurves({x0 + rx, y1 - ry}, rx, ry, kPi / 2, kPi / 2);
  lineTo({x0, y0 + ry});
  appendArcCurves({x0 + rx, y0 + ry}, rx, ry, kPi, kPi / 2);
  close();
}

// The number of pts slots an op uses. Bounds, transform and equality all go by it, so the unused
// slots never matter.
static int pointCount(Path::Op op) {
  switch (op) {
    case Path::Op::Move:
    case Path::Op::Line:
      return 1;
    case Path::Op::Quad:
      return 2;
    case Path::Op::Cubic:
      return 3;
    case Path::Op::Close:
      return 0;
  }
  return 0;
}

Rect Path::controlPointBounds() const {
  Rect box = Rect::null();
  for (const Element& e : elements_) {
    // Starting from a null rect and adding zero-size rects, an empty path stays null.
    for (int i = 0; i < pointCount(e.op); ++i) box = box.unionWith(Rect(e.pts[i], Size{}));
  }
  return box;
}

namespace {

Point quadAt(Point p0, Point p1, Point p2, double t) {
  const double m = 1 - t;
  return p0 * (m * m) + p1 * (2 * m * t) + p2 * (t * t);
}

Point cubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
  const double m = 1 - t;
  return p0 * (m * m * m) + p1 * (3 * m * m * t) + p2 * (3 * m * t * t) + p3 * (t * t * t);
}

// Parameters in (0, 1) where one coordinate of a cubic has a zero derivative.
int cubicExtremes(double p0, double p1, double p2, double p3, double out[2]) {
  // The cubic's derivative divided by 3 is a·t² + b·t + c; these coefficients come from expanding
  // the Bernstein form.
  const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
  int n = 0;
  auto keep = [&](double t) {
    if (t > 0 && t < 1) out[n++] = t;
  };
  // With no t² term, the derivative is linear, with its one root at −c/b; if b is also near zero
  // the coordinate has no interior extreme.
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) > 1e-12) keep(-c / b);
    return n;
  }
  const double disc = b * b - 4 * a * c;
  // A negative discriminant means the coordinate is monotonic, so only the end points bound it.
  if (disc < 0) return 0;
  const double root = std::sqrt(disc);
  keep((-b + root) / (2 * a));
  keep((-b - root) / (2 * a));
  return n;
}

// Calls edge(a, b) for every straight piece of the filled outline: curves flattened, every subpath
// closed.
template <typename EdgeFn>
void forEachFillEdge(const std::vector<Path::Element>& elements, EdgeFn edge) {
  constexpr double tolerance = 0.05;
  Point current, start;
  bool open = false;
  auto closeSubpath = [&] {
    if (open && !(current == start)) edge(current, start);
    open = false;
  };
  auto lineTo = [&](Point p) {
    edge(current, p);
    current = p;
  };
  // Pieces enough that the flattened curve stays within the tolerance (from the curve's second
  // derivative bound).
  auto pieces = [&](double secondDerivative) {
    // The piece count is ceil(sqrt(bound / (8·tolerance))); a bound of 40 gives sqrt(40/0.4) = 10
    // pieces. NaN falls back to 1, and the count is capped at 1000.
    const double n = std::ceil(std::sqrt(secondDerivative / (8 * tolerance)));
    return static_cast<int>(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, 1000.0));
  };
  for (const Path::Element& e : elements) {
    switch (e.op) {
      case Path::Op::Move:
        closeSubpath();
        current = start = e.pts[0];
        open = true;
        break;
      case Path::Op::Line:
        lineTo(e.pts[0]);
        break;
      case Path::Op::Quad: {
        const Point p0 = current;
        // A quadratic's second derivative is the constant 2·|p0 − 2·p1 + p2|.
        const int n = pieces(2 * length(p0 - e.pts[0] * 2 + e.pts[1]));
        for (int i = 1; i <= n; ++i)
          lineTo(i == n ? e.pts[1] : quadAt(p0, e.pts[0], e.pts[1], double(i) / n));
        break;
      }
      case Path::Op::Cubic: {
        const Point p0 = current;
        // A cubic's second derivative moves linearly between 6 times these two second differences,
        // so the larger one bounds it over the whole curve.
        const double dd =
            6 * std::max(length(p0 - e.pts[0] * 2 + e.pts[1]), length(e.pts[0] - e.pts[1] * 2 + e.pts[2]));
        const int n = pieces(dd);
        for (int i = 1; i <= n; ++i)
          lineTo(i == n ? e.pts[2] : cubicAt(p0, e.pts[0], e.pts[1], e.pts[2], double(i) / n));
        break;
      }
      case Path::Op::Close:
        closeSubpath();
        current = start;
        break;
    }
  }
  // The last subpath is closed as well, as a fill treats open subpaths.
  closeSubpath();
}

}  // namespace

Rect Path::boundingBox() const {
  Rect box = Rect::null();
  auto add = [&](Point p) { box = box.unionWith(Rect(p, Size{})); };
  Point current, start;
  for (const Element& e : elements_) {
    switch (e.op) {
      case Op::Move:
        current = start = e.pts[0];
        add(current);
        break;
      case Op::Line:
        current = e.pts[0];
        add(current);
        break;
      case Op::Quad: {
        const Point p0 = current, p1 = e.pts[0], p2 = e.pts[1];
        const double dx = p0.x - 2 * p1.x + p2.x, dy = p0.y - 2 * p1.y + p2.y;
        if (dx != 0) {
          // A quadratic's coordinate has a zero derivative at t = (p0 − p1) / (p0 − 2·p1 + p2);
          // only roots strictly inside (0, 1) add a point.
          const double t = (p0.x - p1.x) / dx;
          if (t > 0 && t < 1) add(quadAt(p0, p1, p2, t));
        }
        if (dy != 0) {
          const double t = (p0.y - p1.y) / dy;
          if (t > 0 && t < 1) add(quadAt(p0, p1, p2, t));
        }
        current = p2;
        add(current);
        break;
      }
      case Op::Cubic: {
        const Point p0 = current, p1 = e.pts[0], p2 = e.pts[1], p3 = e.pts[2];
        double ts[2];
        for (int i = 0, n = cubicExtremes(p0.x, p1.x, p2.x, p3.x, ts); i < n; ++i)
          add(cubicAt(p0, p1, p2, p3, ts[i]));
        for (int i = 0, n = cubicExtremes(p0.y, p1.y, p2.y, p3.y, ts); i < n; ++i)
          add(cubicAt(p0, p1, p2, p3, ts[i]));
        current = p3;
        add(current);
        break;
      }
      case Op::Close:
        // Close adds no point, since the subpath start was already added by its Move.
        current = start;
        break;
    }
  }
  return box;
}

bool Path::contains(Point p, FillRule rule) const {
  if (!finite(p)) return false;
  int winding = 0;
  forEachFillEdge(elements_, [&](Point a, Point b) {
    // Crossings of the ray from p towards +x; an edge counts its lower end and not its upper one.
    const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
    if (b.y <= p.y && a.y > p.y && side < 0) --winding;
  });
  // The winding can be negative, but a −1 remainder is still non-zero, so even-odd holds for
  // either turning sense.
  return rule == FillRule::EvenOdd ? (winding % 2) != 0 : winding != 0;
}

// The elements are replayed through the public builders, so another path's leading segment gets an
// implicit move from this path's current point.
void Path::append(const Path& other) {
  for (const Element& e : other.elements_) {
    switch (e.op) {
      case Op::Move:
        moveTo(e.pts[0]);
        break;
      case Op::Line:
        lineTo(e.pts[0]);
        break;
      case Op::Quad:
        quadTo(e.pts[0], e.pts[1]);
        break;
      case Op::Cubic:
        curveTo(e.pts[0], e.pts[1], e.pts[2]);
        break;
      case Op::Close:
        close();
        break;
    }
  }
}

void Path::transform(const AffineTransform& t) {
  for (Element& e : elements_) {
    for (int i = 0; i < pointCount(e.op); ++i) e.pts[i] = t.apply(e.pts[i]);
  }
  // The tracked points move with the elements, so later segments continue from the transformed
  // position.
  current_ = t.apply(current_);
  subpathStart_ = t.apply(subpathStart_);
}

Path Path::transformed(const AffineTransform& t) const {
  Path p = *this;
  p.transform(t);
  return p;
}

bool operator==(const Path& a, const Path& b) {
  // Only ops and the points each op uses are compared; current_, subpathStart_ and open_ are not.
  if (a.elements_.size() != b.elements_.size()) return false;
  for (size_t i = 0; i < a.elements_.size(); ++i) {
    const Path::Element &x = a.elements_[i], &y = b.elements_[i];
    if (x.op != y.op) return false;
    for (int k = 0; k < pointCount(x.op); ++k)
      if (!(x.pts[k] == y.pts[k])) return false;
  }
  return true;
}

}  // namespace gfx
