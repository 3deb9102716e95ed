// A vector path: subpaths of lines and Bézier curves, in points.
//
// A Path is a value: copying it copies its elements. It keeps the elements exactly as added (arcs are
// turned into cubic curves when added), so it can be transformed, appended and drawn by any Context.
#pragma once

#include <vector>

#include "platform/graphics/geometry.h"

namespace gfx {

enum class FillRule { NonZero, EvenOdd };

class Path {
 public:
  enum class Op { Move, Line, Quad, Cubic, Close };
  struct Element {
    Op op;
    Point pts[3];  // Move/Line: pts[0]; Quad: control, end; Cubic: control1, control2, end.
  };

  Path() = default;

  void moveTo(Point p);
  void lineTo(Point p);
  void quadTo(Point control, Point end);
  void curveTo(Point control1, Point control2, Point end);
  void close();

  void addRect(const Rect& r);
  void addLines(const Point* points, size_t count);  // a polyline starting with a move

  // An arc of the circle around center from startAngle to endAngle (radians, measured from the +x axis
  // towards +y, so on a screen with y down a growing angle turns clockwise). `clockwise` set means the
  // angle decreases from start to end, which on a y-down screen runs anticlockwise; this is the
  // convention the system's drawing code was written against. A sweep is at most a full circle. The
  // arc is joined to the current point by a line, or starts a subpath when the path is empty.
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  // The corner-rounding arc: of radius `radius`, tangent to the line from the current point to
  // `tangent` and to the line from `tangent` to `end`. Adds a line from the current point to the first
  // tangent point, then the arc; the arc's end becomes the current point. Collinear points or a
  // radius of 0 give a line to `tangent`; on an empty path it only moves to `tangent`.
  void addArcToPoint(Point tangent, Point end, double radius);
  // A closed ellipse inscribed in the rect, starting at its right middle, in the same turning sense as
  // addRect.
  void addEllipseInRect(const Rect& r);
  // A closed rect with elliptical corners (radii clamped to half the sides), in addRect's turning sense.
  void addRoundedRect(const Rect& r, double cornerWidth, double cornerHeight);

  bool isEmpty() const { return elements_.empty(); }
  const std::vector<Element>& elements() const { return elements_; }
  // The point the next segment starts from; (0,0) when the path is empty.
  Point currentPoint() const { return current_; }
  // Bounding box of every point and control point; null for an empty path.
  Rect controlPointBounds() const;
  // Exact bounding box of the path's points and curves (curve extremes, not their control points);
  // null for an empty path.
  Rect boundingBox() const;
  // Whether the point lies in the area a fill of the path with this rule would paint (open subpaths
  // count as closed; curves are flattened to within 0.05 points).
  bool contains(Point p, FillRule rule = FillRule::NonZero) const;

  void append(const Path& other);
  void transform(const AffineTransform& t);
  Path transformed(const AffineTransform& t) const;

  friend bool operator==(const Path& a, const Path& b);

 private:
  // A segment without a preceding move starts a subpath at the current point.
  void ensureSubpath();
  // Cubic segments for an arc from the current point (which must lie on it) sweeping `sweep` radians.
  void appendArcCurves(Point center, double rx, double ry, double startAngle, double sweep);

  std::vector<Element> elements_;
  Point current_;
  Point subpathStart_;
  bool open_ = false;  // a subpath has been started and not closed
};

}  // namespace gfx
