// Recipes of the material categories (paper, leather, wood), shaded pixel by pixel from noise that
// repeats with the tile.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/patterns/pattern_recipes.h"

namespace art::recipes {

namespace {

using palette::deep;
using palette::mix;
using palette::pastel;

constexpr double kPi = std::numbers::pi;

// Scales each channel by light and clamps it to 0..1, so light above 1 brightens and can saturate:
// 0.95 × 1.07 clamps to 1. Alpha is forced to 1, whatever the colour's own alpha is.
gfx::Color shaded(gfx::Color color, double light) {
  return {std::clamp(color.r * light, 0.0, 1.0), std::clamp(color.g * light, 0.0, 1.0),
          std::clamp(color.b * light, 0.0, 1.0), 1};
}

// Gives 0 at or below edge0, 1 at or above edge1, and eases in between, so x halfway gives 0.5.
// edge0 and edge1 must differ.
double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Distance from v to the nearest multiple of period.
double distanceToGrid(double v, double period) {
  // The inner fmod keeps the sign of v, so adding period and taking fmod again brings negative
  // values into range: v = -1 with period 8 gives r = 7 and a distance of 1.
  const double r = std::fmod(std::fmod(v, period) + period, period);
  return std::min(r, period - r);
}

}  // namespace

// One tone is chosen per tile and lit by two noise fields, then 45 fibres and one of four overlays
// are drawn over the pixels. The order of random draws fixes the tile, so adding or reordering a
// draw changes every paper tile.
void paper(gfx::Context& context, Random& random, double scale) {
  const std::vector<gfx::Color> tones = {
      palette::paper, mix(palette::paper, palette::sun, 0.15), mix(palette::wood, palette::paper, 0.35),
      pastel(random.pick(palette::accents()), 0.78), mix(palette::paper, palette::ink, 0.07)};
  const gfx::Color tone = random.pick(tones);
  const TileNoise cloud(random, 4, 4), grain(random, 32, 32);
  paintPixels(context, scale, [&](double x, double y) {
    return shaded(tone, 1 + 0.07 * (cloud.fractal(x, y, 4) - 0.5) + 0.05 * (grain.at(x, y) - 0.5));
  });
  // Fibres: short, faint, gently bent strokes.
  context.setLineWidth(0.35);
  context.setLineCap(gfx::LineCap::Round);
  for (int i = 0; i < 45; ++i) {
    const gfx::Point at{random.range(0, kTilePoints), random.range(0, kTilePoints)};
    const double angle = random.range(0, kPi), length = random.range(2, 6);
    const gfx::Color color = random.chance(0.5) ? palette::ink.withAlpha(0.07) : gfx::Color::white(0.35);
    drawWrappedAt(context, at, [&](gfx::Context& c) {
      c.rotate(angle);
      gfx::Path fibre;
      fibre.moveTo({-length / 2, 0});
      fibre.quadTo({0, length * 0.2}, {length / 2, 0});
      c.setStrokeColor(color);
      c.strokePath(fibre);
    });
  }
  switch (random.below(4)) {
    case 0: {  // ruled like a notebook
      context.setFillColor(palette::sky.withAlpha(0.45));
      for (double y = 7.5; y < kTilePoints; y += 8) context.fillRect(gfx::Rect(0, y, kTilePoints, 0.5));
      break;
    }
    case 1: {  // squared like graph paper, with a stronger line every 16 points
      for (double v = 0; v < kTilePoints; v += 4) {
        // v is a multiple of 4 and held exactly, so the equality test is exact. The majors fall at
        // 0, 16, 32 and 48, and the one at 0 also serves as the line at 64.
        const bool major = std::fmod(v, 16) == 0;
        context.setFillColor(palette::teal.withAlpha(major ? 0.3 : 0.14));
        const double w = major ? 0.5 : 0.35;
        context.fillRect(gfx::Rect(v, 0, w, kTilePoints));
        context.fillRect(gfx::Rect(0, v, kTilePoints, w));
      }
      break;
    }
    case 2: {  // speckled recycled paper
      for (int i = 0; i < 40; ++i) {
        const gfx::Point at{random.range(0, kTilePoints), random.range(0, kTilePoints)};
        const gfx::Color color = random.chance(0.7) ? palette::ink.withAlpha(0.18)
                                                    : random.pick(palette::accents()).withAlpha(0.5);
        const double r = random.range(0.2, 0.5);
        drawWrappedAt(context, at, [&](gfx::Context& c) {
          c.setFillColor(color);
          c.fillPath(circlePath(r));
        });
      }
      break;
    }
    default:  // laid paper: the fine lines of the mould, every 2 points
      context.setFillColor(palette::ink.withAlpha(0.035));
      // 32 lines, 2 points apart, which divide the tile evenly.
      for (double y = 0; y < kTilePoints; y += 2) context.fillRect(gfx::Rect(0, y, kTilePoints, 0.5));
      break;
  }
}

// A pebbled hide. Each pixel is lit by how near it is to its nearest pebble and to the crease
// where two pebbles meet, plus slow blotches.
void leather(gfx::Context& context, Random& random, double scale) {
  const std::vector<gfx::Color> tones = {palette::wood,
                                         deep(palette::wood, 0.45),
                                         deep(palette::coral, 0.35),
                                         deep(palette::teal, 0.35),
                                         mix(palette::ink, palette::wood, 0.25),
                                         mix(palette::wood, palette::sun, 0.3)};
  const gfx::Color tone = random.pick(tones);
  const int count = random.pick(std::vector<int>{220, 300, 380});
  const TileCells pebbles(random, count);
  // Half the side of the square each pebble would get if the pebbles shared the tile evenly: about
  // 2.1 points for 220 pebbles.
  const double pebbleRadius = std::sqrt(kTilePoints * kTilePoints / count) / 2;
  const TileNoise blotches(random, 3, 3);
  paintPixels(context, scale, [&](double x, double y) {
    double first, second;
    pebbles.nearest(x, y, first, second);
    const double crease = smoothstep(0.0, 0.6, second - first);  // 0 in the narrow creases between pebbles
    // This is 1 at a pebble's centre and 0 from 1.4 radii outward; at one radius it is 1 -
    // (1/1.4)² ≈ 0.49.
    const double dome =
        1 - std::pow(std::clamp(first / (pebbleRadius * 1.4), 0.0, 1.0), 2);  // raised pebbles
    // On a pebble's crown, clear of any crease, crease and dome both reach 1, so light is 0.76 +
    // 0.1 + 0.14 = 1 before blotches are added.
    const double light = 0.76 + 0.1 * crease + 0.14 * dome + 0.14 * (blotches.fractal(x, y, 3) - 0.5);
    return shaded(tone, light);
  });
}

void wood(gfx::Context& context, Random& random, double scale) {
  struct Tones {
    gfx::Color light, dark;
  };
  const std::vector<Tones> woods = {
      {mix(palette::wood, palette::paper, 0.25), deep(palette::wood, 0.3)},                 // natural
      {mix(palette::wood, palette::sun, 0.35), deep(palette::wood, 0.15)},                  // honey
      {deep(palette::wood, 0.35), deep(palette::wood, 0.65)},                               // walnut
      {pastel(palette::wood, 0.75), pastel(palette::wood, 0.35)},                           // whitewashed
      {mix(palette::teal, palette::paper, 0.35), mix(palette::teal, palette::wood, 0.55)},  // painted
  };
  const Tones tones = random.pick(woods);
  // The tile holds 1, 2 or 4 planks stacked along y, each with its own ring phase and its own
  // joint position along x.
  const int rows = random.pick(std::vector<int>{1, 2, 4});
  const double plank = kTilePoints / rows;
  std::vector<double> ringShift, joint;
  for (int r = 0; r < rows; ++r) {
    ringShift.push_back(random.unit());
    joint.push_back(random.range(0, kTilePoints));
  }
  const double rings = random.pick(std::vector<double>{10, 12, 16});
  const TileNoise warp(random, 3, 3), fibres(random, 2, 48);
  paintPixels(context, scale, [&](double x, double y) {
    const int row = std::min(rows - 1, static_cast<int>(y / plank));
    // Across the joint the plank changes, so its rings jump there and nowhere else.
    const double along = std::fmod(x - joint[static_cast<size_t>(row)] + kTilePoints, kTilePoints);
    // rings × y / kTilePoints advances by a whole 10, 12 or 16 over the tile's height, so the
    // rings match from top to bottom. The along term slants the rings and jumps by 0.7 where along
    // wraps at the joint. With one plank there is no joint seam to hide that jump, so the term is
    // left out.
    const double t = rings * y / kTilePoints + 0.7 * warp.fractal(x, y, 3) +
                     ringShift[static_cast<size_t>(row)] + (rows > 1 ? 0.7 * along / kTilePoints : 0);
    // Cubing the 0..1 wave keeps it near 0 most of the way and lets it peak only close to the
    // crest, which makes the dark rings thin.
    const double ring = std::pow(0.5 + 0.5 * std::sin(2 * kPi * t), 3);
    gfx::Color c = mix(tones.light, tones.dark, 0.2 + 0.45 * ring + 0.45 * (fibres.at(x, y) - 0.5));
    // Dark seams between planks and at each plank's end.
    const double seam =
        std::min(distanceToGrid(y, plank), rows > 1 ? std::min(along, kTilePoints - along) : 99);
    // With one plank only the distance to the plank's top and bottom counts. Pixels within 0.45
    // point of a seam are darkened.
    if (seam < 0.45) c = deep(c, 0.45);
    return c;
  });
}

}  // namespace art::recipes
