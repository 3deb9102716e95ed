// Plane geometry in points: Point, Size, Rect and AffineTransform.
//
// Coordinates are doubles with the origin at the top left and y growing downwards, as on the phone
// screen the system was laid out for. A Rect is an origin plus a size; a size may be negative until the
// rect is standardised, and every query below works on the standardised rect.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace gfx {

struct Point {
  double x = 0;
  double y = 0;

  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  Point operator*(double s) const { return {x * s, y * s}; }
};

struct Size {
  double width = 0;
  double height = 0;

  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}
  constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

  friend bool operator==(const Rect&, const Rect&) = default;

  // The null rect: the result of intersecting rects that do not meet.
  static Rect null() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return Rect(inf, inf, 0, 0);
  }
  bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }

  // Same rect with a non-negative size.
  Rect standardized() const {
    Rect r = *this;
    if (r.size.width < 0) {
      r.origin.x += r.size.width;
      r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
      r.origin.y += r.size.height;
      r.size.height = -r.size.height;
    }
    return r;
  }

  double minX() const { return std::min(origin.x, origin.x + size.width); }
  double maxX() const { return std::max(origin.x, origin.x + size.width); }
  double minY() const { return std::min(origin.y, origin.y + size.height); }
  double maxY() const { return std::max(origin.y, origin.y + size.height); }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return std::fabs(size.width); }
  double height() const { return std::fabs(size.height); }
  Point center() const { return {midX(), midY()}; }
  bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

  // Smallest rect with integral coordinates that contains this one.
  Rect integral() const {
    if (isNull()) return *this;
    const double x0 = std::floor(minX()), y0 = std::floor(minY());
    return Rect(x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0);
  }

  // Positive dx/dy shrink the rect on both sides, negative ones grow it.
  Rect insetBy(double dx, double dy) const {
    Rect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    if (r.size.width < 0 || r.size.height < 0) return null();
    return r;
  }
  Rect offsetBy(double dx, double dy) const {
    return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
  }

  Rect unionWith(const Rect& o) const {
    if (isNull()) return o.standardized();
    if (o.isNull()) return standardized();
    const double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    return Rect(x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0);
  }

  Rect intersection(const Rect& o) const {
    if (isNull() || o.isNull()) return null();
    const double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    const double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    if (x1 < x0 || y1 < y0) return null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  bool intersects(const Rect& o) const {
    const Rect r = intersection(o);
    return !r.isNull() && !r.isEmpty();
  }

  // Half-open: the min edges are inside, the max edges are not.
  bool contains(Point p) const {
    return !isNull() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  bool contains(const Rect& o) const {
    return !isNull() && !o.isNull() && o.minX() >= minX() && o.maxX() <= maxX() && o.minY() >= minY() &&
           o.maxY() <= maxY();
  }
};

// Scaling into bounds with the aspect kept: by the smaller of the two ratios the rect fits inside them, by
// the larger it covers them, overflowing on one axis.
enum class Aspect { Fit, Fill };

struct AspectPlacement {
  Rect rect;
  double scale = 1;  // the ratio used
};

// A rect of `size` scaled by the ratio the aspect picks (a tie takes the height ratio) and centred in
// bounds. The side that spans bounds takes their own length, so rounding in the ratio never leaves it a
// hair short of them.
inline AspectPlacement placeWithAspect(Size size, const Rect& bounds, Aspect aspect) {
  const double sx = bounds.size.width / size.width, sy = bounds.size.height / size.height;
  const bool byWidth = aspect == Aspect::Fit ? sx < sy : sx > sy;
  Rect r;
  if (byWidth) {
    r.size = {bounds.size.width, size.height * sx};
    r.origin = {bounds.origin.x, bounds.origin.y + (bounds.size.height - r.size.height) * 0.5};
  } else {
    r.size = {size.width * sy, bounds.size.height};
    r.origin = {bounds.origin.x + (bounds.size.width - r.size.width) * 0.5, bounds.origin.y};
  }
  return {r, byWidth ? sx : sy};
}

// Distances in from each edge of a rect: cap sizes of stretchable images, padding of content, the extra
// scrollable margin around a scroll view's content.
struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;

  // The rect shrunk by the insets (grown by negative ones); never narrower or lower than zero.
  Rect inset(const Rect& rect) const {
    return Rect(rect.minX() + left, rect.minY() + top, std::max(0.0, rect.width() - left - right),
                std::max(0.0, rect.height() - top - bottom));
  }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  friend bool operator==(const AffineTransform&, const AffineTransform&) = default;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Positive angles (radians) turn clockwise on screen, since y grows downwards.
  static AffineTransform rotation(double angle) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    return {cs, sn, -sn, cs, 0, 0};
  }

  bool isIdentity() const { return *this == identity(); }

  // this then t: a point is first mapped by this, then by t.
  AffineTransform concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
  }
  // The operation applied before this transform (as the phone's translate/scale/rotate of a matrix do).
  AffineTransform translated(double x, double y) const { return translation(x, y).concat(*this); }
  AffineTransform scaled(double sx, double sy) const { return scaling(sx, sy).concat(*this); }
  AffineTransform rotated(double angle) const { return rotation(angle).concat(*this); }

  double determinant() const { return a * d - b * c; }
  // A singular transform has no inverse and is returned unchanged.
  AffineTransform inverted() const {
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) return *this;
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
  // Bounding box of the transformed corners.
  Rect apply(const Rect& r) const {
    if (r.isNull()) return r;
    const Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                        apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y);
      y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
};

}  // namespace gfx
