#include "foundation/ui/rect_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace quilt {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

Rect rectWithSize(double width, double height) {
  return Rect(0, 0, width, height);
}

Rect& insetRectBy(Rect& rect, double left, double top, double right, double bottom) {
  rect.origin.x += left;
  rect.origin.y += top;
  rect.size.width -= left + right;
  rect.size.height -= top + bottom;
  return rect;
}

Rect& scaleRect(Rect& rect, double sx, double sy) {
  rect.origin.x *= sx;
  rect.size.width *= sx;
  rect.origin.y *= sy;
  rect.size.height *= sy;
  return rect;
}

Point& offsetPoint(Point& point, double dx, double dy) {
  point.x += dx;
  point.y += dy;
  return point;
}

Point& addPointsForItemView(Point& point, const Point& other) {
  return offsetPoint(point, other.x, other.y);
}

void ceilPoint(Point& point) {
  point.x = std::ceil(point.x);
  point.y = std::ceil(point.y);
}

void floorPoint(Point& point) {
  point.x = std::floor(point.x);
  point.y = std::floor(point.y);
}

Size& swapSize(Size& size) {
  std::swap(size.width, size.height);
  return size;
}

Point centerOfRect(const Rect& rect) {
  return {rect.origin.x + rect.size.width * 0.5, rect.origin.y + rect.size.height * 0.5};
}

void expandRectToPoint(Rect& rect, double x, double y) {
  if (x < rect.origin.x) {
    rect.size.width += rect.origin.x - x;
    rect.origin.x = x;
  } else if (x > rect.origin.x + rect.size.width) {
    rect.size.width = x - rect.origin.x;
  }
  if (y < rect.origin.y) {
    rect.size.height += rect.origin.y - y;
    rect.origin.y = y;
  } else if (y > rect.origin.y + rect.size.height) {
    rect.size.height = y - rect.origin.y;
  }
}

void integralInsideRect(Rect& rect) {
  const double left = std::ceil(rect.origin.x), top = std::ceil(rect.origin.y);
  const double right = std::floor(rect.origin.x + rect.size.width);
  const double bottom = std::floor(rect.origin.y + rect.size.height);
  rect = Rect(left, top, right - left, bottom - top);
}

namespace {

// Places the rect scaled by sx (full bounds width) or by sy (full bounds height), centred on the other axis.
double placeByRatio(Rect& rect, const Rect& bounds, bool useWidthRatio, double sx, double sy) {
  const double w = rect.size.width, h = rect.size.height;
  const double bw = bounds.size.width, bh = bounds.size.height;
  if (useWidthRatio) {
    rect.size = {bw, h * sx};
    rect.origin = {0, (bh - rect.size.height) * 0.5};
  } else {
    rect.size = {w * sy, bh};
    rect.origin = {(bw - rect.size.width) * 0.5, 0};
  }
  rect.origin.x += bounds.origin.x;
  rect.origin.y += bounds.origin.y;
  return useWidthRatio ? sx : sy;
}

}  // namespace

double aspectFitRect(Rect& rect, const Rect& bounds) {
  const double sx = bounds.size.width / rect.size.width, sy = bounds.size.height / rect.size.height;
  return placeByRatio(rect, bounds, sx < sy, sx, sy);
}

double aspectFillRect(Rect& rect, const Rect& bounds) {
  const double sx = bounds.size.width / rect.size.width, sy = bounds.size.height / rect.size.height;
  return placeByRatio(rect, bounds, sx > sy, sx, sy);
}

Size transformedRectSides(const Rect& rect, const AffineTransform& transform) {
  const Point topLeft = transform.apply(Point{rect.minX(), rect.minY()});
  const Point topRight = transform.apply(Point{rect.maxX(), rect.minY()});
  const Point bottomRight = transform.apply(Point{rect.maxX(), rect.maxY()});
  return {std::hypot(topRight.x - topLeft.x, topRight.y - topLeft.y),
          std::hypot(bottomRight.x - topRight.x, bottomRight.y - topRight.y)};
}

double angleBetweenVectors(double originX, double originY, double p1X, double p1Y, double p2X, double p2Y) {
  if (originX > p1X) {
    p1X = 2 * originX - p1X;
    p1Y = 2 * originY - p1Y;
    p2X = 2 * originX - p2X;
    p2Y = 2 * originY - p2Y;
  }
  const double ax = p1X - originX, ay = p1Y - originY;
  const double bx = p2X - originX, by = p2Y - originY;
  const double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
  if (lengths == 0) return 0;  // a finger on the origin has no direction
  const double cosine = std::clamp((ax * bx + ay * by) / lengths, -1.0, 1.0);
  const double magnitude = std::acos(cosine);
  // A vertical first vector (ax == 0) has an infinite slope: B lies "below" it when it points left of it.
  const bool below = ax == 0 ? (ay > 0 ? bx > 0 : bx < 0) : by < bx * (ay / ax);
  return below ? -magnitude : magnitude;
}

AffineTransform scaleAboutPoint(double sx, double sy, double px, double py) {
  return AffineTransform::translation(px, py).scaled(sx, sy).translated(-px, -py);
}

core::Value transformToDictionary(const AffineTransform& t) {
  return core::Dictionary{{"a", t.a}, {"b", t.b}, {"c", t.c}, {"d", t.d}, {"tx", t.tx}, {"ty", t.ty}};
}

namespace {
double numberAt(const core::Value& dictionary, const char* key) {
  const core::Value* v = dictionary.find(key);
  return v ? v->asReal().value_or(0) : 0;
}
}  // namespace

AffineTransform transformFromDictionary(const core::Value& dictionary) {
  return {numberAt(dictionary, "a"), numberAt(dictionary, "b"),  numberAt(dictionary, "c"),
          numberAt(dictionary, "d"), numberAt(dictionary, "tx"), numberAt(dictionary, "ty")};
}

core::Value sizeToDictionary(const Size& size) {
  return core::Dictionary{{"Width", size.width}, {"Height", size.height}};
}

bool sizeFromDictionary(Size& size, const core::Value& dictionary) {
  const core::Value* w = dictionary.find("Width");
  const core::Value* h = dictionary.find("Height");
  if (!w || !h || !w->asReal() || !h->asReal()) return false;
  size = {*w->asReal(), *h->asReal()};
  return true;
}

}  // namespace quilt
