/*
 * Supplies the deterministic randomness, palette colours, tile-periodic noise and edge-wrapping
 * drawing that tile recipes build on. A Random seeded from seedForName feeds TileNoise and
 * TileCells, which consume its stream in construction order, so the same name and the same call
 * sequence reproduce the same tile. Noise lattices, cell distances and drawWrapped all treat the
 * kTilePoints square as a torus, so what leaves one edge re-enters at the opposite one.
 * paintPixels rasterises a per-pixel shade function into an image covering exactly one tile.
 */
#include "tools/patterns/tile_painting.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/graphics/image.h"

namespace art {

uint64_t Random::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Random::unit() {
  // Keeps the top 53 bits, the precision of a double, and scales them by 2^-53, so the result is
  // at least 0 and at most 1 - 2^-53, never 1.
  return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

int Random::below(int count) {
  // A count of 0 or 1 returns 0 without calling next, so it does not advance the stream and later
  // draws are unchanged.
  return count <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(count));
}

uint64_t seedForName(std::string_view name) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

namespace palette {

gfx::Color hex(uint32_t rgb, double alpha) {
  return gfx::Color::fromRGB255((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha);
}

const gfx::Color paper = hex(0xFAF7F0), ink = hex(0x2B2B2B), wood = hex(0xB88A5A), coral = hex(0xF2665A),
                 teal = hex(0x2FA7A0), sun = hex(0xF6C445), sky = hex(0x6FB7E9), barBlack = hex(0x1C1C1C);

const std::vector<gfx::Color>& accents() {
  static const std::vector<gfx::Color> colors = {coral, teal, sun, sky, wood};
  return colors;
}

gfx::Color mix(gfx::Color from, gfx::Color to, double amount) {
  const double t = std::clamp(amount, 0.0, 1.0);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

gfx::Color pastel(gfx::Color color, double amount) {
  return mix(color, paper, amount);
}

gfx::Color deep(gfx::Color color, double amount) {
  return mix(color, ink, amount);
}

gfx::Color otherAccent(Random& random, gfx::Color avoid) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const gfx::Color color = random.pick(accents());
    // Gives up after eight draws, then falls back deterministically: teal when avoiding coral,
    // coral for anything else.
    if (!(color == avoid)) return color;
  }
  return avoid == coral ? teal : coral;
}

}  // namespace palette

namespace {

double smooth(double t) {
  // Cubic 3t² - 2t³ has zero slope at t = 0 and t = 1, so interpolated noise shows no creases
  // along lattice lines.
  return t * t * (3 - 2 * t);
}

int wrapIndex(int i, int count) {
  // In C++ the remainder takes the sign of i, so -1 % 4 is -1; adding count maps it to 3.
  const int r = i % count;
  return r < 0 ? r + count : r;
}

}  // namespace

TileNoise::TileNoise(Random& random, int cellsX, int cellsY)
    : cellsX_(std::max(1, cellsX)), cellsY_(std::max(1, cellsY)) {
  for (int level = 0; level < kLevels; ++level) {
    // Level L holds (cellsX << L) by (cellsY << L) values; 4 by 4 cells gives 16, 64, 256 and 1024
    // values, all drawn from random in that order.
    std::vector<double> values(static_cast<size_t>((cellsX_ << level) * (cellsY_ << level)));
    for (double& v : values) v = random.unit();
    levels_.push_back(std::move(values));
  }
}

double TileNoise::lattice(int i, int j, int level) const {
  const int w = cellsX_ << level, h = cellsY_ << level;
  // Both indices wrap, so lattice column w equals column 0; this is what makes the noise repeat
  // every tile.
  return levels_[static_cast<size_t>(level)][static_cast<size_t>(wrapIndex(j, h) * w + wrapIndex(i, w))];
}

double TileNoise::at(double x, double y) const {
  // Uses only the coarsest level. For x = 40 and cellsX = 4, u = 2.5, i = 2 and fx = smooth(0.5) =
  // 0.5, halfway between lattice columns 2 and 3.
  const double u = x / kTilePoints * cellsX_, v = y / kTilePoints * cellsY_;
  const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
  const double fx = smooth(u - i), fy = smooth(v - j);
  const double top = lattice(i, j, 0) + (lattice(i + 1, j, 0) - lattice(i, j, 0)) * fx;
  const double bottom = lattice(i, j + 1, 0) + (lattice(i + 1, j + 1, 0) - lattice(i, j + 1, 0)) * fx;
  return top + (bottom - top) * fy;
}

double TileNoise::fractal(double x, double y, int octaves) const {
  double sum = 0, weight = 1, total = 0;
  // Octaves are clamped to 1 through kLevels; four octaves weigh 1, 0.5, 0.25 and 0.125, and
  // dividing by their total of 1.875 keeps the result within 0 to 1.
  for (int level = 0; level < std::clamp(octaves, 1, kLevels); ++level) {
    const int w = cellsX_ << level, h = cellsY_ << level;
    const double u = x / kTilePoints * w, v = y / kTilePoints * h;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    const double fx = smooth(u - i), fy = smooth(v - j);
    const double top = lattice(i, j, level) + (lattice(i + 1, j, level) - lattice(i, j, level)) * fx;
    const double bottom =
        lattice(i, j + 1, level) + (lattice(i + 1, j + 1, level) - lattice(i, j + 1, level)) * fx;
    sum += weight * (top + (bottom - top) * fy);
    total += weight;
    weight /= 2;
  }
  return sum / total;
}

TileCells::TileCells(Random& random, int count) {
  // At least two points, so second-nearest always has a candidate; every coordinate lies in 0 up
  // to kTilePoints.
  for (int i = 0; i < std::max(2, count); ++i)
    points_.push_back({random.range(0, kTilePoints), random.range(0, kTilePoints)});
  // About two points a bucket.
  grid_ = std::max(1, static_cast<int>(std::sqrt(points_.size() / 2.0)));
  buckets_.resize(static_cast<size_t>(grid_) * static_cast<size_t>(grid_));
  for (size_t i = 0; i < points_.size(); ++i)
    buckets_[static_cast<size_t>(bucketOf(points_[i].y) * grid_ + bucketOf(points_[i].x))].push_back(i);
}

int TileCells::bucketOf(double v) const {
  // The second fmod folds negative inputs into 0 up to kTilePoints; the clamp catches a value that
  // rounds to exactly grid_.
  const double wrapped = std::fmod(std::fmod(v, kTilePoints) + kTilePoints, kTilePoints);
  return std::clamp(static_cast<int>(wrapped / kTilePoints * grid_), 0, grid_ - 1);
}

void TileCells::nearest(double x, double y, double& first, double& second) const {
  double nearest2 = std::numeric_limits<double>::infinity(), second2 = nearest2;  // squared
  auto consider = [&](const gfx::Point& p) {
    double dx = std::fabs(p.x - x), dy = std::fabs(p.y - y);
    // Wrapping the offset and taking the shorter way round gives the torus distance even for query
    // points outside the tile.
    dx = std::fmod(dx, kTilePoints);
    dy = std::fmod(dy, kTilePoints);
    dx = std::min(dx, kTilePoints - dx);
    dy = std::min(dy, kTilePoints - dy);
    const double d2 = dx * dx + dy * dy;
    if (d2 < nearest2) {
      second2 = nearest2;
      nearest2 = d2;
    } else if (d2 < second2) {
      second2 = d2;
    }
  };
  // Ring r holds the buckets r steps away. A point outside the rings searched so far lies at least
  // r bucket widths away, so the search ends once the second-nearest is closer than that. Rings that
  // would wrap onto buckets already seen are not searched ring by ring; all points are, instead.
  const double cell = kTilePoints / grid_;
  const int column = bucketOf(x), row = bucketOf(y);
  bool found = false;
  // With grid_ = 7 (100 points), rings 0 to 3 are searched; ring 4 would need 9 buckets a side and
  // revisit buckets.
  for (int ring = 0; !found && 2 * ring + 1 <= grid_; ++ring) {
    for (int dj = -ring; dj <= ring; ++dj)
      for (int di = -ring; di <= ring; ++di) {
        if (std::max(std::abs(di), std::abs(dj)) != ring) continue;
        const int i = (column + di + grid_) % grid_, j = (row + dj + grid_) % grid_;
        for (size_t index : buckets_[static_cast<size_t>(j * grid_ + i)]) consider(points_[index]);
      }
    // After ring 0 this holds only when the second-nearest point sits exactly on the query, since
    // ring * cell is 0.
    found = second2 <= (ring * cell) * (ring * cell);
  }
  if (!found) {
    nearest2 = second2 = std::numeric_limits<double>::infinity();
    for (const gfx::Point& p : points_) consider(p);
  }
  // Both results are capped at twice the tile side.
  first = std::min(std::sqrt(nearest2), 2 * kTilePoints);
  second = std::min(std::sqrt(second2), 2 * kTilePoints);
}

double wrappedDistance(gfx::Point a, gfx::Point b) {
  double dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
  dx = std::min(dx, kTilePoints - dx);
  dy = std::min(dy, kTilePoints - dy);
  return std::hypot(dx, dy);
}

void drawWrapped(gfx::Context& context, const std::function<void(gfx::Context&)>& motif) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      // save and restore keep each shifted copy from inheriting the previous translation or any
      // state the motif changes.
      context.save();
      context.translate(dx * kTilePoints, dy * kTilePoints);
      motif(context);
      context.restore();
    }
}

void drawWrappedAt(gfx::Context& context, gfx::Point at, const std::function<void(gfx::Context&)>& motif) {
  drawWrapped(context, [&](gfx::Context& c) {
    // The placement translation comes after the tile shift, so each of the nine copies lands at
    // `at` plus a whole-tile offset.
    c.translate(at.x, at.y);
    motif(c);
  });
}

void paintPixels(gfx::Context& context, double scale,
                 const std::function<gfx::Color(double, double)>& shade) {
  // With scale 2 the image is 128 pixels a side, and pixel 0 is shaded at point (0.25, 0.25).
  const int side = static_cast<int>(std::lround(kTilePoints * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  // If the surface cannot be created, nothing is drawn and the caller is not told.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  // Flush before writing raw bytes, and mark the surface dirty afterwards, so cairo neither
  // overwrites nor misses the direct edits.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < side; ++x) {
      const gfx::Color c = shade((x + 0.5) / scale, (y + 0.5) / scale);
      const double a = std::clamp(c.a, 0.0, 1.0);
      // ARGB32 stores premultiplied colour as native-endian 32-bit words, so each channel is
      // scaled by the clamped alpha first.
      row[x] = byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
    }
  }
  cairo_surface_mark_dirty(surface);
  const gfx::ImagePtr image = gfx::Image::fromSurface(surface, scale);
  cairo_surface_destroy(surface);
  // The image is drawn into the 64-point tile rectangle, whatever the pixel count.
  context.drawImage(image, gfx::Rect(0, 0, kTilePoints, kTilePoints));
}

gfx::Path starPath(int points, double outer, double inner) {
  gfx::Path path;
  // Each point needs an outer and an inner corner; five points give ten corners 36 degrees apart,
  // and fewer than three are raised to three.
  const int corners = std::max(3, points) * 2;
  for (int i = 0; i < corners; ++i) {
    // Corner 0 is at angle -π/2, that is at (0, -outer), and lies on the outer radius.
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi * 2 / corners;
    const double r = i % 2 == 0 ? outer : inner;
    const gfx::Point p{r * std::cos(angle), r * std::sin(angle)};
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  path.close();
  return path;
}

gfx::Path heartPath(double size) {
  // Two lobes meeting at a point below; the shape spans about `size` across, centred on the origin.
  const double s = size / 2;
  gfx::Path path;
  // Starts at the lower tip; the two lobes meet again at the dip at (0, -s * 0.5).
  path.moveTo({0, s * 0.95});
  path.curveTo({-s * 0.2, s * 0.7}, {-s * 1.05, s * 0.25}, {-s * 1.0, -s * 0.3});
  path.curveTo({-s * 0.95, -s * 0.85}, {-s * 0.25, -s * 1.0}, {0, -s * 0.5});
  path.curveTo({s * 0.25, -s * 1.0}, {s * 0.95, -s * 0.85}, {s * 1.0, -s * 0.3});
  path.curveTo({s * 1.05, s * 0.25}, {s * 0.2, s * 0.7}, {0, s * 0.95});
  path.close();
  return path;
}

gfx::Path circlePath(double radius) {
  gfx::Path path;
  path.addEllipseInRect(gfx::Rect(-radius, -radius, 2 * radius, 2 * radius));
  return path;
}

}  // namespace art
