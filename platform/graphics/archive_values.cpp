#include "platform/graphics/archive_values.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx {

namespace {

// The numbers under the key, exactly `count` of them and all finite.
core::ArchiveResult<std::vector<double>> numbers(const core::KeyedUnarchiver& u, const std::string& key,
                                                 size_t count, const char* what) {
  auto values = u.decodeDoubleArray(key);
  if (!values) return tl::unexpected(values.error());
  const std::string path = u.keyPath(key);
  if (values->size() != count)
    return tl::unexpected(path + ": a " + what + " needs " + std::to_string(count) + " numbers, found " +
                          std::to_string(values->size()));
  for (double v : *values)
    if (!std::isfinite(v)) return tl::unexpected(path + ": a " + what + " holds a number that is not finite");
  return values;
}

}  // namespace

void encodePoint(core::KeyedArchiver& a, const std::string& key, Point p) {
  a.encodeDoubleArray(key, {p.x, p.y});
}

void encodeSize(core::KeyedArchiver& a, const std::string& key, Size s) {
  a.encodeDoubleArray(key, {s.width, s.height});
}

void encodeRect(core::KeyedArchiver& a, const std::string& key, const Rect& r) {
  a.encodeDoubleArray(key, {r.origin.x, r.origin.y, r.size.width, r.size.height});
}

void encodeTransform(core::KeyedArchiver& a, const std::string& key, const AffineTransform& t) {
  a.encodeDoubleArray(key, {t.a, t.b, t.c, t.d, t.tx, t.ty});
}

void encodeColor(core::KeyedArchiver& a, const std::string& key, Color c) {
  a.encodeDoubleArray(key, {c.r, c.g, c.b, c.a});
}

core::ArchiveResult<Point> decodePoint(const core::KeyedUnarchiver& u, const std::string& key) {
  auto n = numbers(u, key, 2, "point");
  if (!n) return tl::unexpected(n.error());
  return Point{(*n)[0], (*n)[1]};
}

core::ArchiveResult<Size> decodeSize(const core::KeyedUnarchiver& u, const std::string& key) {
  auto n = numbers(u, key, 2, "size");
  if (!n) return tl::unexpected(n.error());
  return Size{(*n)[0], (*n)[1]};
}

core::ArchiveResult<Rect> decodeRect(const core::KeyedUnarchiver& u, const std::string& key) {
  auto n = numbers(u, key, 4, "rect");
  if (!n) return tl::unexpected(n.error());
  return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

core::ArchiveResult<AffineTransform> decodeTransform(const core::KeyedUnarchiver& u, const std::string& key) {
  auto n = numbers(u, key, 6, "transform");
  if (!n) return tl::unexpected(n.error());
  return AffineTransform{(*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], (*n)[5]};
}

core::ArchiveResult<Color> decodeColor(const core::KeyedUnarchiver& u, const std::string& key) {
  auto n = numbers(u, key, 4, "colour");
  if (!n) return tl::unexpected(n.error());
  // Components a hair outside 0..1 (from arithmetic on colours) are brought back into range rather than
  // costing the user the whole archive.
  auto unit = [](double c) { return std::clamp(c, 0.0, 1.0); };
  return Color{unit((*n)[0]), unit((*n)[1]), unit((*n)[2]), unit((*n)[3])};
}

}  // namespace gfx
