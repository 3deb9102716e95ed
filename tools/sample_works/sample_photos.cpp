/*
 * Paints each sample photo from code: drawScene picks a recipe by the Scene's value, and the
 * recipe layers sky, scenery and details back to front, so later fills cover earlier ones. Every
 * random choice comes from one Dice seeded per call and drawn in a fixed order, so the same scene,
 * seed and size give the same picture, and a step that draws more or fewer numbers changes
 * everything drawn after it.
 */
#include "tools/sample_works/sample_photos.h"

#include <cmath>

#include "platform/graphics/context.h"
#include "platform/graphics/gradient.h"
#include "platform/graphics/path.h"

namespace sample_works {

namespace {

// A small linear congruential source: the same numbers on every machine.
class Dice {
 public:
  // Unsigned arithmetic wraps instead of overflowing, so any seed, zero included, gives a defined
  // starting state.
  explicit Dice(unsigned seed) : state_(seed * 2654435761u + 1) {}
  double next() {
    state_ = state_ * 1664525u + 1013904223u;
    // With a 32-bit unsigned, shifting by 8 keeps the top 24 bits, and dividing by 2^24 gives a
    // value from 0 up to, but never reaching, 1.
    return (state_ >> 8) / double(1u << 24);
  }
  double between(double low, double high) { return low + (high - low) * next(); }

 private:
  unsigned state_;
};

gfx::Color rgb(int r, int g, int b, double a = 1) {
  return gfx::Color::fromRGB255(r, g, b, a);
}

void sky(gfx::Context& c, double w, double h, gfx::Color top, gfx::Color bottom) {
  c.drawLinearGradient(gfx::Gradient{{{0, top}, {1, bottom}}}, {0, 0}, {0, h}, true, true);
  (void)w;
}

void disc(gfx::Context& c, double x, double y, double r, gfx::Color colour) {
  gfx::Path path;
  path.addEllipseInRect({x - r, y - r, 2 * r, 2 * r});
  c.setFillColor(colour);
  c.fillPath(path);
}

// A ridge of hills across the picture from `base` up to `base - height`, filled to the bottom.
void hills(gfx::Context& c, Dice& dice, double w, double h, double base, double height, gfx::Color colour) {
  gfx::Path path;
  // The outline runs from the bottom-left corner along the ridge and back along the bottom, so the
  // area under the ridge is filled. Wave values lie in 0 to 1 and the jitter in 0.7 to 1, so the
  // ridge stays between base - height and base: with base 0.6 h and height 0.15 h, no point rises
  // above 0.45 h.
  path.moveTo({0, h});
  const int steps = 24;
  const double phase = dice.between(0, 6.28), waves = dice.between(1.5, 3.5);
  for (int i = 0; i <= steps; ++i) {
    const double x = w * i / steps;
    const double y =
        base - height * (0.5 + 0.5 * std::sin(phase + waves * 6.28 * i / steps)) * (0.7 + 0.3 * dice.next());
    path.lineTo({x, y});
  }
  path.lineTo({w, h});
  path.close();
  c.setFillColor(colour);
  c.fillPath(path);
}

void clouds(gfx::Context& c, Dice& dice, double w, double h) {
  for (int i = 0; i < 5; ++i) {
    const double x = dice.between(0, w), y = dice.between(h * 0.05, h * 0.35),
                 r = dice.between(w * 0.03, w * 0.06);
    // Each cloud is four overlapping discs stepping right by 0.9 r, every second one 0.3 r lower.
    for (int k = 0; k < 4; ++k) disc(c, x + k * r * 0.9, y + (k % 2) * r * 0.3, r, rgb(255, 255, 255, 0.85));
  }
}

void flowers(gfx::Context& c, Dice& dice, double w, double h, double top, int count) {
  const gfx::Color petals[] = {rgb(242, 102, 90), rgb(246, 196, 69), rgb(250, 247, 240), rgb(214, 120, 190)};
  for (int i = 0; i < count; ++i) {
    const double y = dice.between(top, h);
    // The radius grows towards the bottom: with w = 1000, a flower at the top has a radius of
    // about 2 and one at the bottom 20.
    const double x = dice.between(0, w), r = (y / h) * w * 0.018 + 2;
    disc(c, x, y, r, petals[i % 4]);
    disc(c, x, y, r * 0.35, rgb(120, 80, 40));
  }
}

void drawSeaside(gfx::Context& c, Dice& dice, double w, double h) {
  sky(c, w, h, rgb(111, 183, 233), rgb(200, 230, 245));
  clouds(c, dice, w, h);
  disc(c, w * 0.8, h * 0.2, w * 0.06, rgb(246, 220, 120));
  c.drawLinearGradient(gfx::Gradient{{{0, rgb(47, 140, 170)}, {1, rgb(47, 167, 160)}}}, {0, h * 0.55},
                       {0, h * 0.8}, true, true);
  c.setFillColor(rgb(47, 140, 170));
  c.fillRect({0, h * 0.55, w, h * 0.25});
  c.setFillColor(rgb(236, 214, 170));
  c.fillRect({0, h * 0.8, w, h * 0.2});
  for (int i = 0; i < 12; ++i) {
    c.setFillColor(rgb(255, 255, 255, 0.5));
    c.fillRect({dice.between(0, w), dice.between(h * 0.57, h * 0.78), dice.between(20, 60), 2});
  }
}

void drawMeadow(gfx::Context& c, Dice& dice, double w, double h) {
  sky(c, w, h, rgb(130, 190, 235), rgb(225, 240, 250));
  clouds(c, dice, w, h);
  hills(c, dice, w, h, h * 0.6, h * 0.15, rgb(125, 176, 90));
  hills(c, dice, w, h, h * 0.75, h * 0.1, rgb(100, 160, 70));
  flowers(c, dice, w, h, h * 0.7, 90);
}

void drawMountains(gfx::Context& c, Dice& dice, double w, double h) {
  sky(c, w, h, rgb(80, 130, 200), rgb(210, 225, 240));
  hills(c, dice, w, h, h * 0.5, h * 0.35, rgb(120, 130, 160));
  hills(c, dice, w, h, h * 0.65, h * 0.25, rgb(90, 110, 120));
  hills(c, dice, w, h, h * 0.85, h * 0.12, rgb(70, 120, 80));
}

void drawSunset(gfx::Context& c, Dice& dice, double w, double h) {
  sky(c, w, h, rgb(60, 40, 110), rgb(246, 150, 80));
  // The sun's centre is at 0.62 h and the water drawn next starts at 0.65 h, so the water hides
  // the sun's lower part.
  disc(c, w * 0.5, h * 0.62, w * 0.12, rgb(250, 210, 110));
  c.setFillColor(rgb(40, 30, 70));
  c.fillRect({0, h * 0.65, w, h * 0.35});
  for (int i = 0; i < 10; ++i) {
    c.setFillColor(rgb(250, 190, 110, 0.6));
    // Ten streaks, 0.025 h apart, run from 0.67 h down to 0.895 h, each starting 20 to 120 pixels
    // left of the middle.
    const double y = h * 0.67 + i * h * 0.025;
    c.fillRect({w * 0.5 - dice.between(20, 120), y, dice.between(40, 240), 2});
  }
}

void drawCity(gfx::Context& c, Dice& dice, double w, double h) {
  sky(c, w, h, rgb(20, 25, 60), rgb(70, 60, 120));
  for (int i = 0; i < 40; ++i) {
    // Thrown one after the other: the order of a call's arguments is up to the compiler.
    const double starY = dice.between(0, h * 0.4), starX = dice.between(0, w);
    disc(c, starX, starY, 1.5, rgb(255, 255, 230, 0.8));
  }
  double x = 0;
  // Buildings are laid left to right with 2-pixel gaps until x passes w, so the last one may reach
  // past the right edge.
  while (x < w) {
    const double bw = dice.between(w * 0.06, w * 0.14), bh = dice.between(h * 0.25, h * 0.7);
    c.setFillColor(rgb(30, 30, 45));
    c.fillRect({x, h - bh, bw, bh});
    for (double wy = h - bh + 8; wy < h - 8; wy += 14)
      for (double wx = x + 5; wx < x + bw - 8; wx += 10)
        if (dice.next() < 0.45) {
          c.setFillColor(rgb(246, 196, 69, 0.9));
          c.fillRect({wx, wy, 5, 7});
        }
    x += bw + 2;
  }
}

void drawGarden(gfx::Context& c, Dice& dice, double w, double h) {
  c.setFillColor(rgb(90, 150, 70));
  c.fillRect({0, 0, w, h});
  for (int i = 0; i < 60; ++i) {
    c.setFillColor(rgb(60, 120 + int(dice.between(0, 60)), 50, 0.7));
    gfx::Path leaf;
    const double x = dice.between(0, w), y = dice.between(0, h), r = dice.between(w * 0.02, w * 0.06);
    leaf.addEllipseInRect({x, y, r * 2.5, r});
    c.fillPath(leaf);
  }
  flowers(c, dice, w, h, 0, 140);
}

// In the order of Scene.
using Recipe = void (*)(gfx::Context&, Dice&, double, double);
// A Scene's value indexes this array, so a new Scene needs its recipe at the matching place.
constexpr Recipe recipes[] = {drawSeaside, drawMeadow, drawMountains, drawSunset, drawCity, drawGarden};

}  // namespace

gfx::ImagePtr drawScene(Scene scene, unsigned seed, int width, int height) {
  // Width and height are in pixels at scale 1, and the Dice is seeded from this call's seed alone.
  gfx::ImageContext drawing({double(width), double(height)}, 1, true);
  gfx::Context& c = drawing.context();
  Dice dice(seed);
  const double w = width, h = height;
  recipes[static_cast<size_t>(scene)](c, dice, w, h);
  return drawing.takeImage();
}

}  // namespace sample_works
