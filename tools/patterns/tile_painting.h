// Building blocks of the pattern recipes: a seeded random source, the art palette, noise that repeats
// with the tile, and drawing that wraps around the tile's edges so tiles join without a seam.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/path.h"

namespace art {

// The side of a pattern tile in points. Motif periods are whole fractions of it.
inline constexpr double kTilePoints = 64;

// A small deterministic generator (splitmix64): the same seed gives the same tile on every build.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next();
  double unit();  // 0 <= u < 1
  double range(double low, double high) { return low + (high - low) * unit(); }
  int below(int count);  // 0 ... count - 1
  bool chance(double probability) { return unit() < probability; }
  template <typename T>
  const T& pick(const std::vector<T>& choices) {
    return choices[static_cast<size_t>(below(static_cast<int>(choices.size())))];
  }

 private:
  uint64_t state_;
};

// FNV-1a of a name, used to seed each tile from its bundle path.
uint64_t seedForName(std::string_view name);

// The art palette and colours derived from it.
namespace palette {
gfx::Color hex(uint32_t rgb, double alpha = 1);
extern const gfx::Color paper, ink, wood, coral, teal, sun, sky, barBlack;
// The bright accents motifs are drawn in.
const std::vector<gfx::Color>& accents();
gfx::Color mix(gfx::Color from, gfx::Color to, double amount);
gfx::Color pastel(gfx::Color color, double amount = 0.7);  // towards paper white
gfx::Color deep(gfx::Color color, double amount = 0.3);    // towards ink
// An accent other than `avoid` (when the palette allows).
gfx::Color otherAccent(Random& random, gfx::Color avoid);
}  // namespace palette

// Value noise on a torus: `cellsX` x `cellsY` random lattice values, smoothly interpolated, repeating
// every kTilePoints in both directions. Values lie in 0 ... 1.
class TileNoise {
 public:
  TileNoise(Random& random, int cellsX, int cellsY);
  double at(double x, double y) const;
  // Octaves of doubling frequency and halving weight, normalised back to 0 ... 1.
  double fractal(double x, double y, int octaves) const;

 private:
  double lattice(int i, int j, int level) const;
  int cellsX_, cellsY_;
  static constexpr int kLevels = 4;
  std::vector<std::vector<double>> levels_;  // one lattice per octave, each twice as fine
};

// Distances to the nearest and second-nearest of a set of points scattered on the torus (cell noise).
// The points are sorted into a grid of buckets, so a look-up visits only the buckets around it: tiles
// have millions of pixels and some recipes hundreds of points.
class TileCells {
 public:
  TileCells(Random& random, int count);
  void nearest(double x, double y, double& first, double& second) const;

 private:
  int bucketOf(double v) const;
  std::vector<gfx::Point> points_;
  int grid_ = 1;                              // buckets per side
  std::vector<std::vector<size_t>> buckets_;  // the points of each bucket, row by row
};

// Draws `motif` nine times, shifted by -1, 0 and +1 tiles on each axis, so whatever crosses an edge comes
// back in on the opposite side.
void drawWrapped(gfx::Context& context, const std::function<void(gfx::Context&)>& motif);
// The same for a motif placed at a point (the context is translated to it).
void drawWrappedAt(gfx::Context& context, gfx::Point at, const std::function<void(gfx::Context&)>& motif);

// Fills the tile pixel by pixel: shade(x, y) is asked at every pixel centre, in points.
void paintPixels(gfx::Context& context, double scale, const std::function<gfx::Color(double, double)>& shade);

// Shortest distance between two points on the torus.
double wrappedDistance(gfx::Point a, gfx::Point b);

// Shapes centred on the origin.
gfx::Path starPath(int points, double outer, double inner);
gfx::Path heartPath(double size);
gfx::Path circlePath(double radius);

}  // namespace art
