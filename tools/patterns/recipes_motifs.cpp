// Recipes of the motif categories: repeated shapes on a plain or lightly textured background.
//
// Where one call needs more than one random value, the values are drawn in statements of their own: the
// order in which a call's arguments are evaluated is up to the compiler, and every compiler must make the
// same tiles.
#include <cmath>
#include <numbers>

#include "tools/patterns/pattern_recipes.h"

namespace art::recipes {

namespace {

using palette::pastel;

constexpr double kPi = std::numbers::pi;

// Every motif recipe starts by covering the whole tile with one colour.
void fillTile(gfx::Context& context, gfx::Color color) {
  context.setFillColor(color);
  context.fillRect(gfx::Rect(0, 0, kTilePoints, kTilePoints));
}

// A light background: paper white or a pale accent.
gfx::Color lightBackground(Random& random, gfx::Color& avoid) {
  // avoid is an out parameter. It receives the colour that would clash with the background: ink
  // for paper, or the accent whose pastel was chosen. Both branches set it, so any value the
  // caller stored there is replaced. Callers pass it on to otherAccent so that motifs contrast
  // with the background.
  if (random.chance(0.35)) {
    avoid = palette::ink;
    return palette::paper;
  }
  avoid = random.pick(palette::accents());
  return pastel(avoid, random.range(0.6, 0.78));
}

// Soft shadow falling straight down under the motifs, as everywhere in the art.
void setMotifShadow(gfx::Context& context, double strength = 0.22) {
  // The shadow stays on the context until it is cleared, so every later fill casts it. stars and
  // floral clear it before drawing their flat twinkles and buds.
  context.setShadow({0, 0.8}, 1.0, palette::ink.withAlpha(strength));
}

// Positions of a grid of `count` x `count` motifs, every other row shifted by half a step when
// `halfDrop` (count must then be even so the shift repeats).
std::vector<gfx::Point> gridPoints(int count, bool halfDrop) {
  // With count 4 the step is 16 and the centres fall at 8, 24, 40 and 56. With half drop, rows 1
  // and 3 move to 16, 32, 48 and 64, and the last of these lands on the tile's right edge.
  std::vector<gfx::Point> points;
  const double step = kTilePoints / count;
  for (int row = 0; row < count; ++row)
    for (int column = 0; column < count; ++column)
      points.push_back({(column + 0.5 + (halfDrop && row % 2 ? 0.5 : 0)) * step, (row + 0.5) * step});
  return points;
}

// Points scattered on the torus, at least `spacing` apart (fewer than asked when they do not fit).
std::vector<gfx::Point> scatter(Random& random, int count, double spacing) {
  // Rejection sampling: it tries up to count × 40 candidates (880 for a count of 22). A candidate
  // is kept only if it is at least spacing from every kept point, measured across the edges. The
  // number of random values it consumes varies, so every later draw in a recipe depends on how
  // this call went.
  std::vector<gfx::Point> points;
  for (int attempt = 0; attempt < count * 40 && static_cast<int>(points.size()) < count; ++attempt) {
    const gfx::Point p{random.range(0, kTilePoints), random.range(0, kTilePoints)};
    bool clear = true;
    // Once clear is false, the && skips the remaining distance checks.
    for (const gfx::Point& q : points) clear = clear && wrappedDistance(p, q) >= spacing;
    if (clear) points.push_back(p);
  }
  return points;
}

// Shapes are built around their own origin, and the angle, in radians, is applied inside the
// callback before the fill.
void fillShapeAt(gfx::Context& context, gfx::Point at, double angle, const gfx::Path& shape,
                 gfx::Color color) {
  drawWrappedAt(context, at, [&](gfx::Context& c) {
    c.rotate(angle);
    c.setFillColor(color);
    c.fillPath(shape);
  });
}

gfx::Path petalPath(double length, double width) {
  // A leaf-shaped petal from the origin outwards along +x.
  gfx::Path path;
  path.moveTo({0, 0});
  // The two curves mirror each other across the x axis, so the petal is symmetric and pointed at
  // both ends.
  path.curveTo({length * 0.3, -width}, {length * 0.8, -width * 0.8}, {length, 0});
  path.curveTo({length * 0.8, width * 0.8}, {length * 0.3, width}, {0, 0});
  path.close();
  return path;
}

}  // namespace

// Draws either a confetti scatter (30% of tiles), which returns early, or a grid of equal dots.
void dots(gfx::Context& context, Random& random) {
  gfx::Color avoid;
  fillTile(context, lightBackground(random, avoid));
  const gfx::Color first = palette::otherAccent(random, avoid);
  // Half the time second repeats first, and then the grid is all one colour.
  const gfx::Color second = random.chance(0.5) ? palette::otherAccent(random, first) : first;
  setMotifShadow(context);
  if (random.chance(0.3)) {
    // Confetti: dots of several sizes and colours strewn about.
    const auto points = scatter(random, 22, 9);
    for (const gfx::Point& p : points) {
      const gfx::Color color = random.pick(palette::accents());
      fillShapeAt(context, p, 0, circlePath(random.range(1.8, 4.5)), color);
    }
    return;
  }
  // 4 fills two of the four entries, so it is the likeliest count when pick chooses evenly.
  const int count = random.pick(std::vector<int>{4, 4, 6, 8});
  const bool halfDrop = random.chance(0.6);
  // The radius is 16–30% of a step, so the dots never touch: with count 4 (step 16) it runs from
  // 2.56 to 4.8.
  const double radius = kTilePoints / count * random.range(0.16, 0.3);
  int index = 0;
  // index runs row by row. With an even count every row starts on first, so the colours alternate
  // along a row and line up in columns.
  for (const gfx::Point& p : gridPoints(count, halfDrop))
    fillShapeAt(context, p, 0, circlePath(radius), index++ % 2 ? second : first);
}

void lines(gfx::Context& context, Random& random) {
  gfx::Color avoid;
  fillTile(context, lightBackground(random, avoid));
  const gfx::Color wide = palette::otherAccent(random, avoid);
  const gfx::Color thin = random.chance(0.5) ? palette::otherAccent(random, wide) : palette::paper;
  // The period comes out at 32, 16 or 8, each of which divides the tile, so straight stripes
  // repeat without a seam.
  const int count = random.pick(std::vector<int>{2, 4, 4, 8});
  const double period = kTilePoints / count;
  const double wideWidth = period * random.range(0.25, 0.45), thinWidth = period * random.range(0.06, 0.12);
  // The thin stripe is centred in the gap after the wide one: a period of 16 and a wide width of 6
  // put it at 6 + 5 = 11.
  const double thinAt = wideWidth + (period - wideWidth) / 2;
  const int direction = random.below(3);  // 0 vertical, 1 horizontal, 2 diagonal
  // A band between offsets a and b, repeated every period across the tile.
  auto band = [&](double a, double b, gfx::Color color) {
    context.setFillColor(color);
    // Offsets run from -64 to just under 128. A diagonal quad runs 64 points leftwards from top to
    // bottom, so copies this far out are needed to cover the corners; the canvas drops whatever
    // falls outside it.
    for (double o = -kTilePoints; o < 2 * kTilePoints; o += period) {
      gfx::Path path;
      if (direction == 0) {
        path.addRect(gfx::Rect(o + a, 0, b - a, kTilePoints));
      } else if (direction == 1) {
        path.addRect(gfx::Rect(0, o + a, kTilePoints, b - a));
      } else {
        // Lines x + y = constant: stepping the constant by whole periods repeats with the tile.
        const gfx::Point quad[] = {
            {o + a, 0}, {o + b, 0}, {o + b - kTilePoints, kTilePoints}, {o + a - kTilePoints, kTilePoints}};
        path.addLines(quad, 4);
        path.close();
      }
      context.fillPath(path);
    }
  };
  // The order matters: the thin stripe and the sheen are painted over the wide band.
  band(0, wideWidth, wide);
  band(thinAt - thinWidth / 2, thinAt + thinWidth / 2, thin);
  // A light sheen along the wide stripes keeps them from looking flat.
  band(wideWidth * 0.15, wideWidth * 0.3, palette::paper.withAlpha(0.18));
}

void plaid(gfx::Context& context, Random& random) {
  // A quarter of the tiles use paper, and the rest a pastel of a random accent.
  const gfx::Color base =
      random.chance(0.25) ? palette::paper : pastel(random.pick(palette::accents()), 0.45);
  fillTile(context, base);
  // The period is 64 or 32, so the sett repeats once or twice per tile.
  const int repeats = random.pick(std::vector<int>{1, 2});
  const double period = kTilePoints / repeats;
  struct Band {
    double at, width;
    gfx::Color color;
    double alpha;
  };
  std::vector<Band> bands;
  const gfx::Color main = palette::otherAccent(random, base);
  // A braced list evaluates its elements left to right, unlike function arguments, so the several
  // random draws in each of these statements come in a fixed order, as the file's header requires.
  bands.push_back(
      {random.range(0, period), period * random.range(0.3, 0.45), palette::deep(main, 0.2), 0.45});
  bands.push_back(
      {random.range(0, period), period * random.range(0.1, 0.2), palette::otherAccent(random, main), 0.5});
  // Two hairlines complete the sett, one light and one dark, each at most 1.6 points wide.
  bands.push_back({random.range(0, period), random.range(0.8, 1.6), palette::paper, 0.7});
  bands.push_back({random.range(0, period), random.range(0.6, 1.2), palette::ink, 0.35});
  // Each translucent band is laid once upright and once across, so the crossings darken into the
  // checks of tartan.
  for (int axis = 0; axis < 2; ++axis)
    for (const Band& b : bands) {
      context.setFillColor(b.color.withAlpha(b.alpha));
      // Copies from one period before the tile to one after it catch the bands whose offset plus
      // width crosses either edge.
      for (double o = -period; o < kTilePoints + period; o += period)
        context.fillRect(axis == 0 ? gfx::Rect(o + b.at, 0, b.width, kTilePoints)
                                   : gfx::Rect(0, o + b.at, kTilePoints, b.width));
    }
  // The diagonal twill of woven cloth: hairlines every 2 points, which divides the tile.
  context.setStrokeColor(palette::ink.withAlpha(0.07));
  context.setLineWidth(0.5);
  // The hairlines run from (o, 0) to (o - 64, 64). Steps of 2 divide the tile, so each hairline
  // meets a copy across every edge.
  for (double o = -kTilePoints; o < 2 * kTilePoints; o += 2) {
    gfx::Path path;
    path.moveTo({o, 0});
    path.lineTo({o - kTilePoints, kTilePoints});
    context.strokePath(path);
  }
}

// Draws one of four looks: a checkerboard, gingham, or rounded tiles either upright (kind 2) or as
// diamonds (kind 3). count is 2, 4 or 8, always even, so alternating rows and columns wrap round
// the tile.
void squares(gfx::Context& context, Random& random) {
  gfx::Color avoid;
  const gfx::Color background = lightBackground(random, avoid);
  fillTile(context, background);
  const gfx::Color color = palette::otherAccent(random, avoid);
  const int kind = random.below(4);
  const int count = random.pick(std::vector<int>{2, 4, 4, 8});
  const double step = kTilePoints / count;
  if (kind == 0) {  // checkerboard
    context.setFillColor(color.withAlpha(0.85));
    for (int row = 0; row < count; ++row)
      for (int column = row % 2; column < count; column += 2)
        context.fillRect(gfx::Rect(column * step, row * step, step, step));
  } else if (kind == 1) {  // gingham: see-through bands crossing
    context.setFillColor(color.withAlpha(0.45));
    // Each band is half a step wide. Where an upright band crosses a level one, two layers at 0.45
    // cover 1 - 0.55² ≈ 0.7.
    for (int i = 0; i < count; i += 1) {
      context.fillRect(gfx::Rect(i * step, 0, step / 2, kTilePoints));
      context.fillRect(gfx::Rect(0, i * step, kTilePoints, step / 2));
    }
  } else {  // rounded tiles, upright or turned into diamonds
    const bool diamond = kind == 3;
    const double side = step * random.range(0.45, 0.7);
    const gfx::Color second = palette::otherAccent(random, color);
    setMotifShadow(context);
    int index = 0;
    // Half drop applies only to diamonds, and since count is always even, every diamond grid is
    // offset in alternate rows. Every third tile takes the second colour.
    for (const gfx::Point& p : gridPoints(count, diamond && count % 2 == 0)) {
      gfx::Path shape;
      shape.addRoundedRect(gfx::Rect(-side / 2, -side / 2, side, side), side * 0.2, side * 0.2);
      fillShapeAt(context, p, diamond ? kPi / 4 : 0, shape, index++ % 3 == 2 ? second : color);
    }
  }
}

void stars(gfx::Context& context, Random& random) {
  // 30% of tiles are a night sky: a deep sky background with sun and paper stars. The rest get a
  // light background and accent stars.
  const bool night = random.chance(0.3);
  gfx::Color avoid = palette::sun;
  const gfx::Color background = night ? palette::deep(palette::sky, 0.55) : lightBackground(random, avoid);
  fillTile(context, background);
  const gfx::Color color = night ? palette::sun : palette::otherAccent(random, avoid);
  const gfx::Color second = night ? palette::paper : palette::otherAccent(random, color);
  setMotifShadow(context, night ? 0.4 : 0.22);
  // 40% of tiles scatter up to ten stars of random size and tilt. The rest use a half-dropped grid
  // in which alternate stars swap colour and lean the opposite way.
  if (random.chance(0.4)) {
    for (const gfx::Point& p : scatter(random, 10, 14)) {
      const double size = random.range(3, 7);
      const gfx::Color starColor = random.chance(0.7) ? color : second;
      fillShapeAt(context, p, random.range(-0.4, 0.4), starPath(5, size, size * 0.45), starColor);
    }
  } else {
    const int count = random.pick(std::vector<int>{2, 4, 4});
    const double size = kTilePoints / count * random.range(0.22, 0.34);
    const bool tilted = random.chance(0.5);
    int index = 0;
    for (const gfx::Point& p : gridPoints(count, true)) {
      const bool odd = index++ % 2 == 1;
      fillShapeAt(context, p, tilted ? (odd ? 0.3 : -0.3) : 0, starPath(5, size, size * 0.45),
                  odd ? second : color);
    }
  }
  // Small twinkles between the stars.
  context.clearShadow();
  // scatter spaces the twinkles only from each other and not from the stars, so a twinkle can
  // overlap a star.
  for (const gfx::Point& p : scatter(random, 8, 10))
    fillShapeAt(context, p, 0, starPath(4, 1.6, 0.5), (night ? palette::paper : color).withAlpha(0.7));
}

void hearts(gfx::Context& context, Random& random) {
  gfx::Color avoid = palette::coral;
  const gfx::Color background = lightBackground(random, avoid);
  fillTile(context, background);
  // avoid now holds the background's accent. When that accent is coral, the hearts use a deeper
  // coral so they stand out from its pastel.
  const gfx::Color color = avoid == palette::coral ? palette::deep(palette::coral, 0.1) : palette::coral;
  const gfx::Color second = random.chance(0.5) ? palette::otherAccent(random, color) : palette::paper;
  setMotifShadow(context);
  const int count = random.pick(std::vector<int>{2, 4, 4});
  // The size is 42–60% of a step. Odd-indexed hearts are drawn at 70% of it and take the second
  // colour.
  const double size = kTilePoints / count * random.range(0.42, 0.6);
  int index = 0;
  for (const gfx::Point& p : gridPoints(count, true)) {
    // Each heart gets a fresh tilt between -0.3 and 0.3 radians.
    const double tilt = random.range(-0.3, 0.3);
    fillShapeAt(context, p, tilt, heartPath(index % 2 ? size * 0.7 : size), index % 2 ? second : color);
    ++index;
  }
}

void floral(gfx::Context& context, Random& random) {
  gfx::Color avoid;
  const gfx::Color background = lightBackground(random, avoid);
  fillTile(context, background);
  const gfx::Color leaf = palette::deep(palette::teal, 0.15);
  setMotifShadow(context, 0.18);
  // Places up to 3–5 flowers at least 22 apart. The count is drawn before scatter runs, because
  // arguments are evaluated before a call's body.
  const auto centres = scatter(random, random.pick(std::vector<int>{3, 4, 5}), 22);
  for (const gfx::Point& centre : centres) {
    // For each flower the draws come in a fixed order, radius, colour, petal count and turn,
    // before the drawing, which consumes no random values.
    const double radius = random.range(7, 11);
    const gfx::Color petal = palette::otherAccent(random, avoid);
    const int petals = random.pick(std::vector<int>{5, 6, 8});
    const double turn = random.range(0, 2 * kPi);
    drawWrappedAt(context, centre, [&](gfx::Context& c) {
      // Two leaves behind, then the petals and a contrasting heart.
      for (int i = 0; i < 2; ++i) {
        c.save();
        // The two leaves point at turn + 0.7π and turn + 1.5π. save and restore keep each rotation
        // from adding onto the next.
        c.rotate(turn + kPi * 0.7 + i * kPi * 0.8);
        c.setFillColor(leaf);
        c.fillPath(petalPath(radius * 1.35, radius * 0.35));
        c.restore();
      }
      for (int i = 0; i < petals; ++i) {
        c.save();
        // The petals are spaced 2π / petals apart, which is 72° for five.
        c.rotate(turn + i * 2 * kPi / petals);
        c.setFillColor(petal);
        c.fillPath(petalPath(radius, radius * 0.38));
        c.restore();
      }
      // The heart is sun, unless the petals are sun, in which case it is coral.
      c.setFillColor(petal == palette::sun ? palette::coral : palette::sun);
      c.fillPath(circlePath(radius * 0.28));
    });
  }
  // Little buds fill the gaps.
  context.clearShadow();
  for (const gfx::Point& p : scatter(random, 10, 9)) {
    bool clear = true;
    // A bud is kept only if it lies more than 14 points from every flower centre, and a colour is
    // drawn only for the buds that are kept.
    for (const gfx::Point& c : centres) clear = clear && wrappedDistance(p, c) > 14;
    if (clear)
      fillShapeAt(context, p, 0, circlePath(1.4), palette::otherAccent(random, avoid).withAlpha(0.8));
  }
}

void notes(gfx::Context& context, Random& random) {
  gfx::Color avoid;
  const gfx::Color background = lightBackground(random, avoid);
  fillTile(context, background);
  const gfx::Color ink =
      random.chance(0.5) ? palette::ink : palette::deep(palette::otherAccent(random, avoid), 0.2);
  if (random.chance(0.6)) {
    // Staves of five lines, two per tile.
    context.setFillColor(ink.withAlpha(0.25));
    // Staff lines fall at 8, 12 … 24 and at 40 … 56. Each staff spans 16 points and the staves
    // repeat every 32, half the tile, so they sit evenly across the seam.
    for (int staff = 0; staff < 2; ++staff)
      for (int line = 0; line < 5; ++line)
        context.fillRect(gfx::Rect(0, staff * 32 + 8 + line * 4, kTilePoints, 0.5));
  }
  setMotifShadow(context, 0.15);
  for (const gfx::Point& p : scatter(random, 6, 17)) {
    const bool pair = random.chance(0.4);
    const double tilt = random.range(-0.35, 0.35);
    const gfx::Color color = random.chance(0.7) ? ink : palette::otherAccent(random, avoid);
    // The note is built in its own frame: heads at y = 5 with stems rising to y = -7. A single
    // note's head is at x = 0, and a pair's heads are at -4 and 4.
    drawWrappedAt(context, p, [&](gfx::Context& c) {
      c.rotate(tilt);
      gfx::Path shape;
      const int heads = pair ? 2 : 1;
      for (int i = 0; i < heads; ++i) {
        const double x = i * 8 - (pair ? 4 : 0);
        gfx::Path head = circlePath(2.4);
        head.transform(gfx::AffineTransform::scaling(1.25, 0.9)
                           .concat(gfx::AffineTransform::rotation(-0.35))
                           .concat(gfx::AffineTransform::translation(x, 5)));
        shape.append(head);
        // The stem sits on the head's right side, from x + 2.1 to x + 3.0.
        shape.addRect(gfx::Rect(x + 2.1, -7, 0.9, 12));
      }
      // A pair's stems span -1.9…-1.0 and 6.1…7.0, so a beam from -1.9 to 7.0 reaches both outer
      // edges.
      if (pair) {
        shape.addRect(gfx::Rect(-1.9, -7, 8.9, 2.4));  // the beam joining the stems
      } else {
        // The flag starts at the top of the stem's right edge, (3, -7), and curls down and back.
        shape.moveTo({3, -7});
        shape.curveTo({4, -3.5}, {8, -3.5}, {6.5, 1});
        shape.curveTo({7, -2}, {5, -3.5}, {3, -4});
        shape.close();
      }
      c.setFillColor(color);
      c.fillPath(shape);
    });
  }
}

void abstract(gfx::Context& context, Random& random) {
  gfx::Color avoid;
  fillTile(context, lightBackground(random, avoid));
  // 35% of tiles get large translucent circles first. They are painted before the shadow is set,
  // so they cast none.
  if (random.chance(0.35)) {
    // Big see-through circles overlapping.
    for (const gfx::Point& p : scatter(random, 5, 18)) {
      const gfx::Color color = palette::otherAccent(random, avoid).withAlpha(0.45);
      fillShapeAt(context, p, 0, circlePath(random.range(8, 16)), color);
    }
  }
  setMotifShadow(context, 0.18);
  for (const gfx::Point& p : scatter(random, 12, 13)) {
    // Colour, size and angle are drawn before the kind, so every shape takes the same three values
    // whatever it becomes; the ring does not use its angle.
    const gfx::Color color = palette::otherAccent(random, avoid);
    const double size = random.range(3, 6);
    const double angle = random.range(0, 2 * kPi);
    switch (random.below(5)) {
      case 0:  // triangle
        fillShapeAt(context, p, angle, starPath(3, size, size * 0.5), color);
        break;
      case 1: {  // ring
        gfx::Path ring = circlePath(size);
        // The even-odd fill leaves the inner circle empty, which leaves a band 0.45 × size wide.
        ring.append(circlePath(size * 0.55));
        drawWrappedAt(context, p, [&](gfx::Context& c) {
          c.setFillColor(color);
          c.fillPath(ring, gfx::FillRule::EvenOdd);
        });
        break;
      }
      case 2: {  // squiggle
        drawWrappedAt(context, p, [&](gfx::Context& c) {
          c.rotate(angle);
          gfx::Path wave;
          wave.moveTo({-size * 1.5, 0});
          // Three quadratic arcs, each one size long, with control points alternating 0.7 size
          // above and below, span -1.5 size to 1.5 size around the centre.
          for (int i = 0; i < 3; ++i)
            wave.quadTo({-size * 1.5 + (i + 0.5) * size, i % 2 ? size * 0.7 : -size * 0.7},
                        {-size * 1.5 + (i + 1) * size, 0});
          c.setStrokeColor(color);
          c.setLineWidth(1.4);
          c.setLineCap(gfx::LineCap::Round);
          c.strokePath(wave);
        });
        break;
      }
      case 3: {  // half disc
        gfx::Path half;
        half.moveTo({size, 0});
        half.addArc({0, 0}, size, 0, kPi, false);
        half.close();
        fillShapeAt(context, p, angle, half, color);
        break;
      }
      default: {  // plus
        gfx::Path plus;
        plus.addRoundedRect(gfx::Rect(-size, -size * 0.28, 2 * size, size * 0.56), 0.8, 0.8);
        plus.addRoundedRect(gfx::Rect(-size * 0.28, -size, size * 0.56, 2 * size), 0.8, 0.8);
        fillShapeAt(context, p, angle, plus, color);
        break;
      }
    }
  }
}

// Lays a dark base with one of four textures. Three of them are faint paper at 12–14% alpha, and
// the fourth is accent confetti.
void black(gfx::Context& context, Random& random) {
  const gfx::Color base = random.chance(0.5) ? palette::barBlack : palette::ink;
  fillTile(context, base);
  const gfx::Color light = palette::paper.withAlpha(0.12);
  switch (random.below(4)) {
    case 0: {  // fine dots
      // Gives steps of 8 or 4 points, both of which divide the tile.
      const int count = random.pick(std::vector<int>{8, 16});
      for (const gfx::Point& p : gridPoints(count, true)) fillShapeAt(context, p, 0, circlePath(0.9), light);
      break;
    }
    case 1: {  // pinstripes, upright or slanted
      // The period of 4 or 8 divides the tile. Slanted stripes follow x + y = o, the same lean as
      // the plaid twill.
      const double period = random.pick(std::vector<double>{4, 8});
      const bool slanted = random.chance(0.5);
      context.setStrokeColor(palette::paper.withAlpha(0.13));
      context.setLineWidth(0.6);
      // Each stripe runs a point past the tile's top and bottom, so its flat ends (cut across a slanted
      // stripe) fall outside the tile and stripes join their copies above and below without a notch.
      for (double o = -kTilePoints; o < 2 * kTilePoints; o += period) {
        gfx::Path path;
        path.moveTo({slanted ? o + 1 : o, -1});
        path.lineTo({slanted ? o - kTilePoints - 1 : o, kTilePoints + 1});
        context.strokePath(path);
      }
      break;
    }
    case 2: {  // woven carbon: small cells shaded alternately
      const double step = 4;
      // 16 cells of 4 points fill the 64-point tile, and the clip confines each gradient to its
      // cell. Cells with an even row + column fade left to right, the others top to bottom.
      // Because 16 is even, this checkerboard of weave directions wraps round the tile.
      for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column) {
          context.save();
          context.clipToRect(gfx::Rect(column * step, row * step, step, step));
          const bool across = (row + column) % 2 == 0;
          const gfx::Point start{column * step, row * step};
          const gfx::Point end =
              across ? gfx::Point{start.x + step, start.y} : gfx::Point{start.x, start.y + step};
          context.drawLinearGradient(
              {{{0, palette::paper.withAlpha(0.14)}, {1, palette::paper.withAlpha(0.0)}}}, start, end, false,
              false);
          context.restore();
        }
      break;
    }
    default: {  // chalk confetti
      // Places up to 16 marks at least 11 points apart, each a dot or a star by a coin toss, in
      // accent colours.
      for (const gfx::Point& p : scatter(random, 16, 11)) {
        const gfx::Color color = random.pick(palette::accents()).withAlpha(0.75);
        if (random.chance(0.5))
          fillShapeAt(context, p, 0, circlePath(random.range(1.2, 2.4)), color);
        else
          fillShapeAt(context, p, random.range(0, kPi), starPath(4, 2.6, 0.9), color);
      }
      break;
    }
  }
}

}  // namespace art::recipes
