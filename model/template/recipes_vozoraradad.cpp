// The VozoraRadad family: playful cells that need not cover the page (tilted cards, circles drawn as
// polygons, honeycombs, diamonds and triangles), with about a third of the layouts cut so that they do
// cover it (diagonal stripes, chevrons, fans and crosses).
#include <cmath>
#include <numbers>

#include "model/template/recipes_builder.h"

namespace quilt::recipe {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// A regular polygon of free handles round `centre` (radii rx across, ry down), its first vertex at
// `startDegrees` (0 points right, 90 down), listed clockwise on screen.
void addPolygon(RecipeBuilder& b, gfx::Point centre, double rx, double ry, int sides, double startDegrees) {
  std::vector<int> outline;
  for (int i = 0; i < sides; ++i) {
    const double angle = (startDegrees + 360.0 * i / sides) * kDegree;
    outline.push_back(b.open({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)}));
  }
  b.cell(std::move(outline));
}

// A circle drawn as a polygon: ten sides, or eight for a small one, so that neighbouring handles stay
// far enough apart for a drag not to pass one over the other.
void addCircle(RecipeBuilder& b, gfx::Point centre, double radius) {
  addPolygon(b, centre, radius, radius, radius >= 0.22 ? 10 : 8, -90);
}

// A diamond standing on a corner.
void addDiamond(RecipeBuilder& b, gfx::Point centre, double rx, double ry) {
  addPolygon(b, centre, rx, ry, 4, -90);
}

// A rectangle of free handles, width w and height h round `centre`, turned by `degrees` clockwise.
void addCard(RecipeBuilder& b, gfx::Point centre, double w, double h, double degrees) {
  const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
  const gfx::Point corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  std::vector<int> outline;
  for (gfx::Point p : corners)
    outline.push_back(b.open({centre.x + p.x * c - p.y * s, centre.y + p.x * s + p.y * c}));
  b.cell(std::move(outline));
}

// A triangle pointing up (or down) over the box from `left` to `right` across and `top` to `bottom` down.
void addTriangle(RecipeBuilder& b, double left, double right, double top, double bottom, bool up) {
  const double middle = (left + right) / 2;
  if (up) {
    b.cell({b.open({middle, top}), b.open({right, bottom}), b.open({left, bottom})});
  } else {
    b.cell({b.open({left, top}), b.open({right, top}), b.open({middle, bottom})});
  }
}

// Pointy-topped hexagons at honeycomb places (column, row; odd rows shift half a hexagon right), with a
// small gap between neighbours, scaled and centred to fill the page.
void addHoneycomb(RecipeBuilder& b, const std::vector<std::pair<int, int>>& places) {
  const double root3 = std::sqrt(3.0), gap = 1.1;
  std::vector<gfx::Point> centres;  // in units of the hexagon's radius
  for (auto [column, row] : places) {
    centres.push_back({gap * root3 * (column + (row % 2) * 0.5), gap * 1.5 * row});
  }
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (gfx::Point c : centres) {
    minX = std::min(minX, c.x - root3 / 2);
    maxX = std::max(maxX, c.x + root3 / 2);
    minY = std::min(minY, c.y - 1);
    maxY = std::max(maxY, c.y + 1);
  }
  const double radius = 0.94 / std::max(maxX - minX, maxY - minY);
  const double offsetX = 0.5 - radius * (minX + maxX) / 2, offsetY = 0.5 - radius * (minY + maxY) / 2;
  for (gfx::Point c : centres) {
    addPolygon(b, {offsetX + radius * c.x, offsetY + radius * c.y}, radius, radius, 6, -90);
  }
}

// Cells fanned round one free handle: `rim` lists, clockwise, the vertices the fan's edges run to and
// the page corners between them; each cell runs from the handle along the rim to the next spoke.
void addFan(RecipeBuilder& b, int hub, const std::vector<int>& rim, const std::vector<bool>& spoke) {
  const size_t n = rim.size();
  size_t first = 0;
  while (!spoke[first]) ++first;
  std::vector<int> outline = {hub, rim[first]};
  for (size_t k = 1; k <= n; ++k) {
    const size_t i = (first + k) % n;
    outline.push_back(rim[i]);
    if (spoke[i]) {
      b.cell(outline);
      outline = {hub, rim[i]};
    }
  }
}

// ---- One cell ----

Recipe tiltedCard() {  // 12: a card with cut corners, turned a little, margins all round
  RecipeBuilder b;
  const double half = 0.38, corner = 0.1, turn = 6 * kDegree;
  const gfx::Point outline[8] = {{-half + corner, -half}, {half - corner, -half}, {half, -half + corner},
                                 {half, half - corner},   {half - corner, half},  {-half + corner, half},
                                 {-half, half - corner},  {-half, -half + corner}};
  std::vector<int> cell;
  for (gfx::Point p : outline) {
    cell.push_back(b.open({0.5 + p.x * std::cos(turn) - p.y * std::sin(turn),
                           0.5 + p.x * std::sin(turn) + p.y * std::cos(turn)}));
  }
  b.cell(std::move(cell));
  return b.take();
}

Recipe shield() {  // 1: a shield, flat on top and pointed below
  RecipeBuilder b;
  b.cell({b.open({0.12, 0.06}), b.open({0.88, 0.06}), b.open({0.88, 0.5}), b.open({0.5, 0.94}),
          b.open({0.12, 0.5})});
  return b.take();
}

Recipe hexagon() {  // 3: a flat hexagon whose side corners slide on the side borders
  RecipeBuilder b;
  const int left = b.attach(3, 0.5), right = b.attach(1, 0.5);
  const int tl = b.open({0.25, 0.07}), tr = b.open({0.75, 0.07});
  const int br = b.open({0.75, 0.93}), bl = b.open({0.25, 0.93});
  b.cell({left, tl, tr, right, br, bl});
  return b.take();
}

Recipe kite() {  // 4: a kite, tall and narrow
  RecipeBuilder b;
  b.cell({b.attach(0, 0.5), b.open({0.82, 0.36}), b.attach(2, 0.5), b.open({0.18, 0.36})});
  return b.take();
}

Recipe octagon() {  // 5: the page with its corners cut off; every corner slides on a border
  RecipeBuilder b;
  std::vector<int> outline;
  for (int line = 0; line < 4; ++line) {
    outline.push_back(b.attach(line, 0.28));
    outline.push_back(b.attach(line, 0.72));
  }
  b.cell(std::move(outline));
  return b.take();
}

Recipe circle() {  // 6
  RecipeBuilder b;
  addCircle(b, {0.5, 0.5}, 0.46);
  return b.take();
}

Recipe triangle() {  // 7: the apex slides along the top border, the base is the bottom border
  RecipeBuilder b;
  b.cell({b.attach(0, 0.5), 2, 3});
  return b.take();
}

Recipe pentagon() {  // 8: every corner on a border
  RecipeBuilder b;
  b.cell({b.attach(0, 0.5), b.attach(1, 0.38), b.attach(2, 0.2), b.attach(2, 0.8), b.attach(3, 0.62)});
  return b.take();
}

Recipe parallelogram() {  // 9: a leaning page
  RecipeBuilder b;
  b.cell({b.attach(0, 0.28), 1, b.attach(2, 0.28), 3});
  return b.take();
}

Recipe tag() {  // 10: a luggage label pointing right
  RecipeBuilder b;
  b.cell(
      {b.attach(3, 0.85), b.open({0.68, 0.15}), b.attach(1, 0.5), b.open({0.68, 0.85}), b.attach(3, 0.15)});
  return b.take();
}

Recipe trapezoid() {  // 11: narrow at the top, the full bottom border
  RecipeBuilder b;
  b.cell({b.attach(0, 0.24), b.attach(0, 0.76), 2, 3});
  return b.take();
}

// ---- Two cells ----

Recipe bowTie() {  // 20: two triangles whose tips meet at a fixed knot in the middle
  RecipeBuilder b;
  const int knot = b.dummy({0.5, 0.5});
  b.cell({b.attach(3, 0.85), knot, b.attach(3, 0.15)});
  b.cell({knot, b.attach(1, 0.15), b.attach(1, 0.85)});
  return b.take();
}

Recipe fan() {  // 21: two slices spread from a fixed pivot near the bottom
  RecipeBuilder b;
  const int pivot = b.dummy({0.5, 0.94});
  b.cell({pivot, b.open({0.06, 0.34}), b.open({0.44, 0.06})});
  b.cell({pivot, b.open({0.56, 0.06}), b.open({0.94, 0.34})});
  return b.take();
}

Recipe kites() {  // 22: two kites, one above the other, meeting at a fixed point
  RecipeBuilder b;
  const int waist = b.dummy({0.5, 0.5});
  b.cell({b.attach(0, 0.5), b.open({0.82, 0.28}), waist, b.open({0.18, 0.28})});
  b.cell({waist, b.open({0.82, 0.72}), b.attach(2, 0.5), b.open({0.18, 0.72})});
  return b.take();
}

Recipe twoCircles() {  // 14
  RecipeBuilder b;
  addCircle(b, {0.27, 0.36}, 0.24);
  addCircle(b, {0.73, 0.64}, 0.24);
  return b.take();
}

// A chevron cut from the top border through a free handle to the bottom border.
Recipe chevron() {  // 16
  RecipeBuilder b;
  const int top = b.attach(0, 0.4), tip = b.open({0.62, 0.5}), bottom = b.attach(2, 0.6);
  b.cell({0, top, tip, bottom, 3});
  b.cell({tip, top, 1, 2, bottom});  // listed from the inner corner, which sees the whole cell
  return b.take();
}

Recipe twoCards() {  // 15
  RecipeBuilder b;
  addCard(b, {0.29, 0.42}, 0.4, 0.56, -9);
  addCard(b, {0.71, 0.58}, 0.4, 0.56, 8);
  return b.take();
}

Recipe halfDiscs() {  // 17: two half discs, their straight sides facing across a gap
  RecipeBuilder b;
  for (int half = 0; half < 2; ++half) {
    const gfx::Point centre{0.5, half == 0 ? 0.47 : 0.53};
    std::vector<int> outline;
    for (int i = 0; i <= 5; ++i) {
      const double angle = (180 * (1 - half) + 36 * i) * kDegree;
      outline.push_back(b.open({centre.x + 0.45 * std::cos(angle), centre.y + 0.45 * std::sin(angle)}));
    }
    b.cell(std::move(outline));
  }
  return b.take();
}

Recipe twoHexagons() {  // 18
  RecipeBuilder b;
  addHoneycomb(b, {{0, 0}, {0, 1}});
  return b.take();
}

Recipe stairs() {  // 19: the page cut by a step
  RecipeBuilder b;
  const int right = b.attach(1, 0.36), upper = b.open({0.5, 0.36}), lower = b.open({0.5, 0.64});
  const int left = b.attach(3, 0.36);
  b.cell({0, 1, right, upper, lower, left});
  b.cell({2, 3, left, lower, upper, right});  // listed from a corner that sees the whole cell
  return b.take();
}

Recipe twoDiamonds() {  // 23
  RecipeBuilder b;
  addDiamond(b, {0.26, 0.5}, 0.24, 0.4);
  addDiamond(b, {0.74, 0.5}, 0.24, 0.4);
  return b.take();
}

Recipe twoStrips() {  // 13: two bands across the page, slightly turned
  RecipeBuilder b;
  addCard(b, {0.5, 0.28}, 0.9, 0.36, -3);
  addCard(b, {0.5, 0.72}, 0.9, 0.36, 3);
  return b.take();
}

Recipe otherDiagonal() {  // 25: split along the rising diagonal, both ends sliding on their borders
  RecipeBuilder b;
  const int top = b.attach(0, 0.9), bottom = b.attach(2, 0.9);
  b.cell({0, top, bottom, 3});
  b.cell({top, 1, 2, bottom});
  return b.take();
}

// ---- Three cells ----

Recipe threeCircles() {  // 28
  RecipeBuilder b;
  addCircle(b, {0.27, 0.28}, 0.22);
  addCircle(b, {0.73, 0.28}, 0.22);
  addCircle(b, {0.5, 0.72}, 0.22);
  return b.take();
}

Recipe threeWay() {  // 29: three cells meeting at a free handle
  RecipeBuilder b;
  const int hub = b.open({0.5, 0.45});
  const int top = b.attach(0, 0.5), right = b.attach(1, 0.72), left = b.attach(3, 0.28);
  b.cell({hub, top, 1, right});
  b.cell({hub, right, 2, 3, left});
  b.cell({hub, left, 0, top});
  return b.take();
}

Recipe threeCards() {  // 30
  RecipeBuilder b;
  addCard(b, {0.27, 0.3}, 0.4, 0.4, -8);
  addCard(b, {0.73, 0.36}, 0.4, 0.4, 6);
  addCard(b, {0.42, 0.73}, 0.4, 0.4, 3);
  return b.take();
}

Recipe threeHexagons() {  // 31
  RecipeBuilder b;
  addHoneycomb(b, {{0, 0}, {1, 0}, {0, 1}});
  return b.take();
}

Recipe threeDiamonds() {  // 32
  RecipeBuilder b;
  for (int i = 0; i < 3; ++i) addDiamond(b, {0.18 + 0.32 * i, 0.5}, 0.15, 0.34);
  return b.take();
}

Recipe twoChevrons() {  // 33: three cells between two chevron cuts
  RecipeBuilder b;
  const int top1 = b.attach(0, 0.3), tip1 = b.open({0.44, 0.5}), bottom1 = b.attach(2, 0.7);
  const int top2 = b.attach(0, 0.64), tip2 = b.open({0.78, 0.5}), bottom2 = b.attach(2, 0.36);
  b.cell({0, top1, tip1, bottom1, 3});
  b.cell({tip1, top1, top2, tip2, bottom2, bottom1});
  b.cell({tip2, top2, 1, 2, bottom2});
  return b.take();
}

Recipe threeStrips() {  // 34: three bands with gaps between them
  RecipeBuilder b;
  for (int i = 0; i < 3; ++i) addCard(b, {0.5, 0.19 + 0.31 * i}, 0.88, 0.25, i == 1 ? 2.5 : -2.5);
  return b.take();
}

Recipe tent() {  // 35: three triangles from a point sliding along the bottom border
  RecipeBuilder b;
  const int apex = b.attach(2, 0.5);
  b.cell({0, apex, 3});
  b.cell({0, 1, apex});
  b.cell({1, 2, apex});
  return b.take();
}

Recipe bigAndSmallCircles() {  // 36
  RecipeBuilder b;
  addCircle(b, {0.36, 0.5}, 0.33);
  addCircle(b, {0.81, 0.27}, 0.17);
  addCircle(b, {0.81, 0.73}, 0.17);
  return b.take();
}

// ---- Four cells ----

Recipe crossedDiagonals() {  // 40: an X of two dividers, their crossing follows them
  RecipeBuilder b;
  const int tl = b.attach(0, 0.12), tr = b.attach(0, 0.88), br = b.attach(2, 0.12), bl = b.attach(2, 0.88);
  const int falling = b.line(tl, br), rising = b.line(tr, bl);
  const int x = b.cross(falling, rising);
  b.cell({tl, tr, x});
  b.cell({tr, 1, 2, br, x});
  b.cell({x, br, bl});
  b.cell({0, tl, x, bl, 3});
  return b.take();
}

Recipe fourCircles() {  // 43
  RecipeBuilder b;
  for (int i = 0; i < 4; ++i) addCircle(b, {0.26 + 0.48 * (i % 2), 0.26 + 0.48 * (i / 2)}, 0.22);
  return b.take();
}

Recipe fourCards() {  // 41
  RecipeBuilder b;
  const double turns[4] = {-6, 5, 7, -4};
  for (int i = 0; i < 4; ++i)
    addCard(b, {0.27 + 0.46 * (i % 2), 0.27 + 0.46 * (i / 2)}, 0.36, 0.36, turns[i]);
  return b.take();
}

Recipe envelope() {  // 44: four triangles meeting at a free handle
  RecipeBuilder b;
  const int hub = b.open({0.5, 0.5});
  addFan(b, hub, {0, 1, 2, 3}, {true, true, true, true});
  return b.take();
}

Recipe fourHexagons() {  // 42
  RecipeBuilder b;
  addHoneycomb(b, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  return b.take();
}

Recipe fourDiamonds() {  // 45
  RecipeBuilder b;
  for (int i = 0; i < 4; ++i) addDiamond(b, {0.26 + 0.48 * (i % 2), 0.26 + 0.48 * (i / 2)}, 0.23, 0.23);
  return b.take();
}

Recipe filmStrip() {  // 37: four frames in a row along a slightly turned strip
  RecipeBuilder b;
  for (int i = 0; i < 4; ++i) addCard(b, {0.13 + 0.245 * i, 0.41 + 0.06 * i}, 0.19, 0.5, 4);
  return b.take();
}

Recipe fourTriangles() {  // 38: triangles pointing up and down in turn
  RecipeBuilder b;
  for (int i = 0; i < 4; ++i) addTriangle(b, 0.02 + 0.2 * i, 0.38 + 0.2 * i, 0.24, 0.76, i % 2 == 0);
  return b.take();
}

Recipe cornerCards() {  // 46: four small cards in the corners, turned outwards
  RecipeBuilder b;
  const double turns[4] = {-12, 12, -12, 12};
  for (int i = 0; i < 4; ++i) addCard(b, {0.24 + 0.52 * (i % 2), 0.24 + 0.52 * (i / 2)}, 0.3, 0.3, turns[i]);
  return b.take();
}

// ---- Five cells ----

Recipe flower() {  // 50: five petals round a fixed centre
  RecipeBuilder b;
  const int centre = b.dummy({0.5, 0.5});
  for (int i = 0; i < 5; ++i) {
    const double a = (-90 + 72 * i) * kDegree, spread = 24 * kDegree;
    auto at = [](double angle, double r) {
      return gfx::Point{0.5 + r * std::cos(angle), 0.5 + r * std::sin(angle)};
    };
    b.cell({centre, b.open(at(a - spread, 0.3)), b.open(at(a, 0.47)), b.open(at(a + spread, 0.3))});
  }
  return b.take();
}

Recipe fiveCircles() {  // 51
  RecipeBuilder b;
  for (int i = 0; i < 4; ++i) addCircle(b, {0.22 + 0.56 * (i % 2), 0.22 + 0.56 * (i / 2)}, 0.19);
  addCircle(b, {0.5, 0.5}, 0.17);
  return b.take();
}

Recipe fiveCards() {  // 52
  RecipeBuilder b;
  const gfx::Point centres[5] = {{0.22, 0.24}, {0.74, 0.2}, {0.5, 0.5}, {0.24, 0.78}, {0.77, 0.76}};
  const double turns[5] = {-8, 6, -3, 9, -6};
  for (int i = 0; i < 5; ++i) addCard(b, centres[i], 0.3, 0.3, turns[i]);
  return b.take();
}

Recipe diamondInFrame() {  // 47: a diamond whose corners slide on the borders, four corner triangles
  RecipeBuilder b;
  const int top = b.attach(0, 0.5), right = b.attach(1, 0.5), bottom = b.attach(2, 0.5),
            left = b.attach(3, 0.5);
  b.cell({0, top, left});
  b.cell({top, 1, right});
  b.cell({top, right, bottom, left});
  b.cell({left, bottom, 3});
  b.cell({right, 2, bottom});
  return b.take();
}

Recipe fiveHexagons() {  // 49
  RecipeBuilder b;
  addHoneycomb(b, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}});
  return b.take();
}

Recipe sunrise() {  // 53: five rays from a point sliding along the bottom border
  RecipeBuilder b;
  const int hub = b.attach(2, 0.5);
  const int left = b.attach(3, 0.55), topLeft = b.attach(0, 0.3), topRight = b.attach(0, 0.7);
  const int right = b.attach(1, 0.45);
  b.cell({hub, 3, left});
  b.cell({hub, left, 0, topLeft});
  b.cell({hub, topLeft, topRight});
  b.cell({hub, topRight, 1, right});
  b.cell({hub, right, 2});
  return b.take();
}

// ---- Six cells ----

Recipe starBurst() {  // 54: six triangles meeting at a free handle
  RecipeBuilder b;
  const int hub = b.open({0.5, 0.5});
  const int top = b.attach(0, 0.5), bottom = b.attach(2, 0.5);
  addFan(b, hub, {0, top, 1, 2, bottom, 3}, {true, true, true, true, true, true});
  return b.take();
}

Recipe sixCircles() {  // 55: three staggered rows of two
  RecipeBuilder b;
  for (int i = 0; i < 6; ++i)
    addCircle(b, {0.25 + 0.35 * (i % 2) + ((i / 2) == 1 ? 0.15 : 0), 0.19 + 0.31 * (i / 2)}, 0.165);
  return b.take();
}

Recipe sixHexagons() {  // 58
  RecipeBuilder b;
  addHoneycomb(b, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}});
  return b.take();
}

Recipe sixCards() {  // 57
  RecipeBuilder b;
  const double turns[6] = {-7, 4, -3, 6, -5, 8};
  for (int i = 0; i < 6; ++i)
    addCard(b, {0.19 + 0.31 * (i % 3), 0.28 + 0.44 * (i / 3)}, 0.26, 0.34, turns[i]);
  return b.take();
}

Recipe sixTriangles() {  // 59: two rows of triangles pointing up and down in turn
  RecipeBuilder b;
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 3; ++i) {
      const double left = 0.03 + 0.31 * i;
      addTriangle(b, left, left + 0.32, 0.06 + 0.48 * row, 0.46 + 0.48 * row, (i + row) % 2 == 0);
    }
  }
  return b.take();
}

Recipe sixDiamonds() {  // 60
  RecipeBuilder b;
  for (int i = 0; i < 6; ++i) addDiamond(b, {0.18 + 0.32 * (i % 3), 0.27 + 0.46 * (i / 3)}, 0.15, 0.22);
  return b.take();
}

}  // namespace

void addVozoraRadadRecipes(std::map<int, Recipe>& recipes) {
  recipes[1] = shield();
  recipes[3] = hexagon();
  recipes[4] = kite();
  recipes[5] = octagon();
  recipes[6] = circle();
  recipes[7] = triangle();
  recipes[8] = pentagon();
  recipes[9] = parallelogram();
  recipes[10] = tag();
  recipes[11] = trapezoid();
  recipes[12] = tiltedCard();

  recipes[13] = twoStrips();
  recipes[14] = twoCircles();
  recipes[15] = twoCards();
  recipes[16] = chevron();
  recipes[17] = halfDiscs();
  recipes[18] = twoHexagons();
  recipes[19] = stairs();
  recipes[20] = bowTie();
  recipes[21] = fan();
  recipes[22] = kites();
  recipes[23] = twoDiamonds();
  recipes[25] = otherDiagonal();
  recipes[26] = buildCutLayout("|.12/.88(#,#)");  // the falling diagonal

  recipes[27] = buildCutLayout("-.45/.05,.95/.55(#,#,#)");  // diagonal stripes
  recipes[28] = threeCircles();
  recipes[29] = threeWay();
  recipes[30] = threeCards();
  recipes[31] = threeHexagons();
  recipes[32] = threeDiamonds();
  recipes[33] = twoChevrons();
  recipes[34] = threeStrips();
  recipes[35] = tent();
  recipes[36] = bigAndSmallCircles();

  recipes[37] = filmStrip();
  recipes[38] = fourTriangles();
  recipes[39] = buildCutLayout("+.3/.7,.68/.32(#,#,#,#)");  // a cross turned far off square
  recipes[40] = crossedDiagonals();
  recipes[41] = fourCards();
  recipes[42] = fourHexagons();
  recipes[43] = fourCircles();
  recipes[44] = envelope();
  recipes[45] = fourDiamonds();
  recipes[46] = cornerCards();

  recipes[47] = diamondInFrame();
  recipes[48] = buildCutLayout("+.28/.72,.3/.7(#,#,-.5(#,#),#)");  // a steep cross, one quarter split
  recipes[49] = fiveHexagons();
  recipes[50] = flower();
  recipes[51] = fiveCircles();
  recipes[52] = fiveCards();
  recipes[53] = sunrise();

  recipes[54] = starBurst();
  recipes[55] = sixCircles();
  recipes[56] = buildCutLayout("-.3/.45,.65/.75(|.3/.6(#,#),|.55/.3(#,#),|.65/.4(#,#))");  // leaning bricks
  recipes[57] = sixCards();
  recipes[58] = sixHexagons();
  recipes[59] = sixTriangles();
  recipes[60] = sixDiamonds();
}

}  // namespace quilt::recipe
