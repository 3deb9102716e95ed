#include "platform/graphics/gradient.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

bool finite(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// cairo extends both ends or neither. For one-sided extension the gradient's parameter range
// [0, 1] is widened to [low, high] (low <= 0, high >= 1) and the pattern padded: the extended side
// keeps its end colour out there, the other side gets a transparent band that starts exactly at the
// gradient's end, and padding continues whichever of the two lies outside. This is exact for linear
// gradients and for radial ones where one circle holds the other; for two circles that overlap
// without either holding the other, a point that also lies on a circle of the unextended side shows
// that side.
struct Range {
  double low = 0, high = 1;
};

void addStops(cairo_pattern_t* pattern, const Gradient& gradient, Range range, bool extendBefore,
              bool extendAfter, double alpha) {
  const double span = range.high - range.low;
  auto at = [&](double t) { return (t - range.low) / span; };
  auto add = [&](double offset, Color c) {
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp(offset, 0.0, 1.0), c.r, c.g, c.b, c.a * alpha);
  };
  const Color first = gradient.stops.front().second, last = gradient.stops.back().second;
  if (range.low < 0) {
    add(0, extendBefore ? first : Color::clear());
    add(at(0), extendBefore ? first : Color::clear());
  }
  for (const auto& [location, color] : gradient.stops) add(at(std::clamp(location, 0.0, 1.0)), color);
  if (range.high > 1) {
    add(at(1), extendAfter ? last : Color::clear());
    add(1, extendAfter ? last : Color::clear());
  }
}

Range rangeFor(bool extendBefore, bool extendAfter) {
  if (extendBefore == extendAfter) return {};
  return {-1, 2};
}

cairo_extend_t extendFor(bool extendBefore, bool extendAfter) {
  return (extendBefore || extendAfter) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE;
}

}  // namespace

cairo_pattern_t* makeLinearGradientPattern(const Gradient& gradient, Point start, Point end,
                                           bool extendBefore, bool extendAfter, double alpha) {
  if (gradient.stops.empty() || !finite(start) || !finite(end) || start == end) return nullptr;
  const Range range = rangeFor(extendBefore, extendAfter);
  const Point d = end - start;
  const Point from = start + d * range.low, to = start + d * range.high;
  cairo_pattern_t* pattern = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
  addStops(pattern, gradient, range, extendBefore, extendAfter, alpha);
  cairo_pattern_set_extend(pattern, extendFor(extendBefore, extendAfter));
  return pattern;
}

cairo_pattern_t* makeRadialGradientPattern(const Gradient& gradient, Point c0, double r0, Point c1, double r1,
                                           bool extendBefore, bool extendAfter, double alpha) {
  if (gradient.stops.empty() || !finite(c0) || !finite(c1) || !std::isfinite(r0) || !std::isfinite(r1) ||
      r0 < 0 || r1 < 0 || (c0 == c1 && r0 == r1))
    return nullptr;
  Range range = rangeFor(extendBefore, extendAfter);
  // Circles with a negative radius draw nothing, so the range stops where the radius reaches zero.
  const double dr = r1 - r0;
  if (dr > 0) range.low = std::max(range.low, -r0 / dr);
  if (dr < 0) range.high = std::min(range.high, 1 + r1 / -dr);
  auto centre = [&](double t) { return c0 + (c1 - c0) * t; };
  auto radius = [&](double t) { return std::max(0.0, r0 + dr * t); };
  const Point from = centre(range.low), to = centre(range.high);
  cairo_pattern_t* pattern =
      cairo_pattern_create_radial(from.x, from.y, radius(range.low), to.x, to.y, radius(range.high));
  addStops(pattern, gradient, range, extendBefore, extendAfter, alpha);
  cairo_pattern_set_extend(pattern, extendFor(extendBefore, extendAfter));
  return pattern;
}

}  // namespace gfx
