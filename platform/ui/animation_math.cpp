#include "platform/ui/animation_math.h"

#include <cmath>

namespace ui {

namespace {

// A cubic Bézier timing curve from (0,0) to (1,1) with control points (x1,y1) and (x2,y2).
double cubicTiming(double x1, double y1, double x2, double y2, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  auto bezier = [](double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  // x(t) is monotonic on [0,1] for timing curves: bisection always converges.
  double lo = 0, hi = 1, t = x;
  for (int i = 0; i < 60; ++i) {
    t = (lo + hi) / 2;
    if (bezier(x1, x2, t) < x)
      lo = t;
    else
      hi = t;
  }
  return bezier(y1, y2, t);
}

struct Decomposed {
  double sx, sy, angle, shear, tx, ty;
};

// M = rotation(angle) * shear * scale, applied as scale first: [a c; b d] = R * [sx, k*sy; 0, sy].
Decomposed decompose(const gfx::AffineTransform& m) {
  Decomposed d{};
  d.tx = m.tx;
  d.ty = m.ty;
  d.sx = std::hypot(m.a, m.b);
  if (d.sx == 0) {
    d.angle = 0;
    d.shear = 0;
    d.sy = std::hypot(m.c, m.d);
    return d;
  }
  d.angle = std::atan2(m.b, m.a);
  const double cs = m.a / d.sx, sn = m.b / d.sx;
  // Column two in the rotated frame.
  const double c2 = cs * m.c + sn * m.d;
  const double d2 = -sn * m.c + cs * m.d;
  d.sy = d2;
  d.shear = d2 != 0 ? c2 / d2 : 0;
  return d;
}

gfx::AffineTransform compose(const Decomposed& d) {
  const double cs = std::cos(d.angle), sn = std::sin(d.angle);
  const double a = d.sx, c = d.shear * d.sy, dd = d.sy;
  return {cs * a, sn * a, cs * c - sn * dd, sn * c + cs * dd, d.tx, d.ty};
}

double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

}  // namespace

double applyCurve(AnimationCurve curve, double p) {
  switch (curve) {
    case AnimationCurve::Linear:
      return std::clamp(p, 0.0, 1.0);
    case AnimationCurve::EaseIn:
      return cubicTiming(0.42, 0, 1, 1, p);
    case AnimationCurve::EaseOut:
      return cubicTiming(0, 0, 0.58, 1, p);
    case AnimationCurve::EaseInOut:
      return cubicTiming(0.42, 0, 0.58, 1, p);
  }
  return p;
}

gfx::AffineTransform interpolateTransform(const gfx::AffineTransform& from, const gfx::AffineTransform& to,
                                          double t) {
  if (t <= 0) return from;
  if (t >= 1) return to;
  Decomposed a = decompose(from), b = decompose(to);
  // Turn the short way round.
  double delta = b.angle - a.angle;
  while (delta > M_PI) delta -= 2 * M_PI;
  while (delta < -M_PI) delta += 2 * M_PI;
  // A scale that changes sign looks like a half turn; keep scales and angle consistent with the phone,
  // which interpolates the plain components in that case.
  if ((a.sx < 0) != (b.sx < 0) || (a.sy < 0) != (b.sy < 0)) {
    return {lerp(from.a, to.a, t), lerp(from.b, to.b, t),   lerp(from.c, to.c, t),
            lerp(from.d, to.d, t), lerp(from.tx, to.tx, t), lerp(from.ty, to.ty, t)};
  }
  Decomposed r{lerp(a.sx, b.sx, t),       lerp(a.sy, b.sy, t), a.angle + delta * t,
               lerp(a.shear, b.shear, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
  return compose(r);
}

AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double t) {
  if (from.index() != to.index()) return to;
  if (auto* p = std::get_if<gfx::Point>(&from)) {
    const auto& q = std::get<gfx::Point>(to);
    return gfx::Point{lerp(p->x, q.x, t), lerp(p->y, q.y, t)};
  }
  if (auto* r = std::get_if<gfx::Rect>(&from)) {
    const auto& s = std::get<gfx::Rect>(to);
    return gfx::Rect(lerp(r->origin.x, s.origin.x, t), lerp(r->origin.y, s.origin.y, t),
                     lerp(r->size.width, s.size.width, t), lerp(r->size.height, s.size.height, t));
  }
  if (auto* m = std::get_if<gfx::AffineTransform>(&from)) {
    return interpolateTransform(*m, std::get<gfx::AffineTransform>(to), t);
  }
  return lerp(std::get<double>(from), std::get<double>(to), t);
}

}  // namespace ui
