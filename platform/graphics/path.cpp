#include "platform/graphics/path.h"

namespace gfx {

void Path::moveTo(Point p) {
  elements_.push_back({Op::Move, {p, {}, {}}});
  current_ = subpathStart_ = p;
  open_ = true;
}

void Path::ensureSubpath() {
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
  if (!open_) return;
  elements_.push_back({Op::Close, {}});
  current_ = subpathStart_;
  open_ = false;
}

void Path::addRect(const Rect& r) {
  const Rect s = r.standardized();
  moveTo({s.minX(), s.minY()});
  lineTo({s.maxX(), s.minY()});
  lineTo({s.maxX(), s.maxY()});
  lineTo({s.minX(), s.maxY()});
  close();
}

void Path::addLines(const Point* points, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (i == 0)
      moveTo(points[i]);
    else
      lineTo(points[i]);
  }
}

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
    for (int i = 0; i < pointCount(e.op); ++i) box = box.unionWith(Rect(e.pts[i], Size{}));
  }
  return box;
}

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
  current_ = t.apply(current_);
  subpathStart_ = t.apply(subpathStart_);
}

Path Path::transformed(const AffineTransform& t) const {
  Path p = *this;
  p.transform(t);
  return p;
}

bool operator==(const Path& a, const Path& b) {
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
