/*
 * Small geometry helpers for rects, points, sizes, vectors and affine transforms. Most forward to
 * foundation/geometry_utilities.h under the names the callers use; the rest do their own
 * arithmetic. Transforms and sizes also convert to and from core::Value dictionaries. A function
 * that takes a reference changes the caller's object in place.
 */
#include "foundation/ui/rect_arithmetic.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry_utilities.h"

namespace quilt {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

Rect rectWithSize(double width, double height) {
  return Rect(0, 0, width, height);
}

// Nothing is clamped: insets (10, 5, 20, 5) turn (0, 0, 100, 50) into (10, 5, 70, 40), and insets
// wider than the rect leave a negative size.
Rect& insetRectBy(Rect& rect, double left, double top, double right, double bottom) {
  rect.origin.x += left;
  rect.origin.y += top;
  rect.size.width -= left + right;
  rect.size.height -= top + bottom;
  return rect;
}

Rect& scaleRect(Rect& rect, double sx, double sy) {
  return scaleRectBySize(rect, Point{sx, sy});
}

Point& offsetPoint(Point& point, double dx, double dy) {
  return addPoints(point, Point{dx, dy});
}

Point& addPointsForItemView(Point& point, const Point& other) {
  return addPoints(point, other);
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
  return rectCenter(rect);
}

void expandRectToPoint(Rect& rect, double x, double y) {
  rect = rectExpandedToPoint(rect, Point{x, y});
}

void integralInsideRect(Rect& rect) {
  roundRectInward(rect);
}

double aspectFitRect(Rect& rect, const Rect& bounds) {
  return fitSizeIntoRect(rect, bounds);
}

double aspectFillRect(Rect& rect, const Rect& bounds) {
  return coverRectWithSize(rect, bounds);
}

// Each side's length is the distance between its two transformed corners. A rotation keeps both
// lengths, and a scale by (2, 3) turns a 4 x 2 rect into (8, 6).
Size transformedRectSides(const Rect& rect, const AffineTransform& transform) {
  const Point topLeft = transform.apply(Point{rect.minX(), rect.minY()});
  const Point topRight = transform.apply(Point{rect.maxX(), rect.minY()});
  const Point bottomRight = transform.apply(Point{rect.maxX(), rect.maxY()});
  return {std::hypot(topRight.x - topLeft.x, topRight.y - topLeft.y),
          std::hypot(bottomRight.x - topRight.x, bottomRight.y - topRight.y)};
}

double angleBetweenVectors(double originX, double originY, double p1X, double p1Y, double p2X, double p2Y) {
  // Reflecting all three points through the origin turns both vectors by 180 degrees. This keeps
  // the angle and its sign but makes ax non-negative, so the slope test below needs only one
  // orientation.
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
  // Clamping stops rounding from pushing the cosine just past plus or minus 1, where acos answers
  // NaN.
  const double cosine = std::clamp((ax * bx + ay * by) / lengths, -1.0, 1.0);
  const double magnitude = std::acos(cosine);
  // A vertical first vector (ax == 0) has an infinite slope: B lies "below" it when it points left of it.
  const bool below = ax == 0 ? (ay > 0 ? bx > 0 : bx < 0) : by < bx * (ay / ax);
  // Example: origin (0, 0), p1 (1, 0) and p2 (0, 1) give cosine 0, magnitude π/2 and below false,
  // so the result is +π/2; with p2 (0, -1) it is -π/2.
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
  // A missing key or a non-numeric value reads as 0, so an empty dictionary yields the all-zero
  // matrix, not the identity.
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
