#include "model/template/template_recipes.h"

#include <map>

#include "model/template/recipes_builder.h"

namespace quilt::recipe {

namespace {

// Two cells side by side, the divider from the top border (4) to the bottom border (5).
Recipe columnsOfTwo(float top, float bottom) {
  return {{Attach(0, top), Attach(2, bottom)}, {}, {{{0, 4, 5, 3}}, {{4, 1, 2, 5}}}, {}};
}

// Two cells one above the other, the divider from the right border (4) to the left border (5).
Recipe rowsOfTwo(float right, float left) {
  return {{Attach(1, right), Attach(3, left)}, {}, {{{0, 1, 4, 5}}, {{5, 4, 2, 3}}}, {}};
}

// Three columns: dividers 4-6 and 5-7 from the top border to the bottom border.
Recipe columnsOfThree(float top1, float top2, float bottom1, float bottom2, bool dividerLines) {
  Recipe r{{Attach(0, top1), Attach(0, top2), Attach(2, bottom1), Attach(2, bottom2)},
           {},
           {{{0, 4, 6, 3}}, {{4, 5, 7, 6}}, {{5, 1, 2, 7}}},
           {}};
  if (dividerLines) r.lines = {{4, 6}, {5, 7}};
  return r;
}

// Three rows: dividers 6-4 and 7-5 from the left border to the right border.
Recipe rowsOfThree(float right1, float right2, float left1, float left2, bool dividerLines) {
  Recipe r{{Attach(1, right1), Attach(1, right2), Attach(3, left1), Attach(3, left2)},
           {},
           {{{0, 1, 4, 6}}, {{6, 4, 5, 7}}, {{7, 5, 2, 3}}},
           {}};
  if (dividerLines) r.lines = {{4, 6}, {5, 7}};
  return r;
}

// A full-width row split in two by a handle (7) riding on the row divider, line 4 = (5, 6).
Recipe topSplit(float top, float right, float left) {
  return {{Attach(0, top), Attach(1, right), Attach(3, left), Attach(4, 0.5f)},
          {{5, 6}},
          {{{0, 4, 7, 6}}, {{4, 1, 5, 7}}, {{6, 5, 2, 3}}},
          {}};
}

Recipe bottomSplit(float bottom, float right, float left) {
  return {{Attach(2, bottom), Attach(1, right), Attach(3, left), Attach(4, 0.5f)},
          {{5, 6}},
          {{{0, 1, 5, 6}}, {{6, 7, 4, 3}}, {{7, 5, 2, 4}}},
          {}};
}

// A full-height column on the right, the left column split by a handle (7) on line 4 = (4, 5).
Recipe leftSplit(float top, float bottom, float left) {
  return {{Attach(0, top), Attach(2, bottom), Attach(3, left), Attach(4, 0.5f)},
          {{4, 5}},
          {{{0, 4, 7, 6}}, {{4, 1, 2, 5}}, {{6, 7, 5, 3}}},
          {}};
}

// A full-height column on the left, the right column split by a handle (7) on line 4 = (4, 6).
Recipe rightSplit(float top, float right, float bottom) {
  return {{Attach(0, top), Attach(1, right), Attach(2, bottom), Attach(4, 0.5f)},
          {{4, 6}},
          {{{0, 4, 6, 3}}, {{4, 1, 5, 7}}, {{7, 5, 2, 6}}},
          {}};
}

std::map<int, Recipe> makeRecipes() {
  std::map<int, Recipe> r;

  // Single cells that need not cover the page.
  r[0] = {{Attach(0, 0.2f), Attach(1, 0.2f), Attach(2, 0.2f), Attach(3, 0.2f)}, {}, {{{4, 5, 6, 7}}}, {}};
  r[2] = {{Attach(0, 0.5f), Attach(1, 0.5f), Attach(2, 0.5f), Attach(3, 0.5f)}, {}, {{{4, 5, 6, 7}}}, {}};

  // Two interlocking cells that are not convex: drawn from their own triangle strips.
  r[24] = {{Attach(0, 0.5f), Attach(1, 0.8f), Attach(2, 0.25f), Attach(2, 0.75f), Attach(3, 0.2f),
            Open(0.25, 0.2), Open(0.75, 0.2), Open(0.5, 0.8)},
           {},
           {{{0, 9, 4, 11, 7, 8}, {8, 0, 7, 9, 11, 4}}, {{4, 10, 1, 5, 6, 11}, {11, 4, 6, 10, 5, 1}}},
           {}};

  // The whole page as one cell, and the Instant page: the top 85 %, the strip below holds its text.
  r[61] = {{}, {}, {{{0, 1, 2, 3}}}, {}};
  r[62] = {{Attach(1, 0.85f), Attach(3, 0.15f)}, {}, {{{0, 1, 4, 5}}}, {}};

  // Two cells; the two ends of the divider slide independently, so it may slant.
  r[63] = columnsOfTwo(0.5f, 0.5f);
  r[64] = columnsOfTwo(0.4f, 0.6f);
  r[65] = columnsOfTwo(0.6f, 0.4f);
  r[66] = rowsOfTwo(0.5f, 0.5f);
  r[67] = rowsOfTwo(0.4f, 0.6f);
  r[68] = rowsOfTwo(0.6f, 0.4f);
  r[69] = columnsOfTwo(0.66f, 0.66f);
  r[70] = rowsOfTwo(0.34f, 0.34f);

  // Three cells in a row or a column.
  r[73] = columnsOfThree(0.333f, 0.666f, 0.666f, 0.333f, false);
  r[74] = columnsOfThree(0.25f, 0.6f, 0.75f, 0.4f, false);
  r[75] = columnsOfThree(0.4f, 0.75f, 0.6f, 0.25f, false);
  r[76] = rowsOfThree(0.333f, 0.666f, 0.666f, 0.333f, false);
  r[77] = rowsOfThree(0.25f, 0.6f, 0.75f, 0.4f, false);
  r[78] = rowsOfThree(0.4f, 0.75f, 0.6f, 0.25f, false);
  r[79] = columnsOfThree(0.41f, 0.79f, 0.79f, 0.41f, true);
  r[80] = columnsOfThree(0.41f, 0.59f, 0.79f, 0.21f, true);
  r[81] = rowsOfThree(0.21f, 0.59f, 0.59f, 0.21f, true);
  r[82] = rowsOfThree(0.21f, 0.79f, 0.59f, 0.41f, true);

  // Three cells: one spans the page, the other two share the rest, split by a handle on their divider.
  r[85] = topSplit(0.5f, 0.5f, 0.5f);
  r[86] = bottomSplit(0.5f, 0.5f, 0.5f);
  r[87] = topSplit(0.5f, 0.333f, 0.666f);
  r[88] = bottomSplit(0.5f, 0.666f, 0.333f);
  r[89] = leftSplit(0.5f, 0.5f, 0.5f);
  r[90] = rightSplit(0.5f, 0.5f, 0.5f);
  r[91] = leftSplit(0.333f, 0.666f, 0.5f);
  r[92] = rightSplit(0.666f, 0.5f, 0.333f);

  // Four quarters whose common corner is where the two dividers cross.
  r[105] = {{Attach(0, 0.5f), Attach(1, 0.5f), Attach(2, 0.5f), Attach(3, 0.5f), Cross(4, 5)},
            {{4, 6}, {7, 5}},
            {{{0, 4, 8, 7}}, {{4, 1, 5, 8}}, {{7, 8, 6, 3}}, {{8, 5, 2, 6}}},
            {}};

  // A pinwheel of four cells round a central square. Each inner corner rests on a line that ends in the
  // next one, so all four get starting positions before the one pass that places them.
  r[147] = {{Attach(0, 0.666f), Attach(1, 0.666f), Attach(2, 0.666f), Attach(3, 0.666f), Attach(4, 0.5f),
             Attach(5, 0.5f), Attach(6, 0.5f), Attach(7, 0.5f)},
            {{4, 9}, {5, 10}, {6, 11}, {7, 8}},
            {{{0, 4, 8, 7}}, {{4, 1, 5, 9}}, {{10, 5, 2, 6}}, {{7, 11, 6, 3}}, {{11, 8, 9, 10}}},
            {{8, {0.666, 0.333}}, {9, {0.666, 0.666}}, {10, {0.333, 0.666}}, {11, {0.333, 0.333}}}};

  // The families designed as layouts in their own files.
  addPaperFourRecipes(r);
  addPaperFiveRecipes(r);
  addPaperSixRecipes(r);
  addPaperSevenEightRecipes(r);
  addPaperOverlayRecipes(r);
  addVozoraRadadRecipes(r);
  return r;
}

}  // namespace

const Recipe* findRecipe(int number) {
  static const std::map<int, Recipe> recipes = makeRecipes();
  auto it = recipes.find(number);
  return it == recipes.end() ? nullptr : &it->second;
}

}  // namespace quilt::recipe
