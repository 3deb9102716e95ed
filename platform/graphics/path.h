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

  bool isEmpty() const { return elements_.empty(); }
  const std::vector<Element>& elements() const { return elements_; }
  // The point the next segment starts from; (0,0) when the path is empty.
  Point currentPoint() const { return current_; }
  // Bounding box of every point and control point; null for an empty path.
  Rect controlPointBounds() const;

  void append(const Path& other);
  void transform(const AffineTransform& t);
  Path transformed(const AffineTransform& t) const;

  friend bool operator==(const Path& a, const Path& b);

 private:
  // A segment without a preceding move starts a subpath at the current point.
  void ensureSubpath();

  std::vector<Element> elements_;
  Point current_;
  Point subpathStart_;
  bool open_ = false;  // a subpath has been started and not closed
};

}  // namespace gfx
