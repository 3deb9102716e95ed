// Tools for writing layout recipes by shape rather than by index.
//
// RecipeBuilder appends vertices, lines and cells to a recipe while keeping the positions the template's
// closing update will give them, so a step can be placed by where it should land ("40 % along the top of
// this cell") and turned into the line ratio the recipe stores. Cells can be closed with their junctions:
// vertices that rest on a cell's side between its corners (where a neighbouring divider ends) are put
// into the outline, so that neighbouring cells share every vertex and the page stays tiled when a handle
// is dragged.
//
// buildCutLayout reads a small layout language for pages cut by straight dividers:
//   #                   one cell
//   |a,b,...(n1,n2,...)  columns: dividers at fractions a, b ... of the width, one more child than dividers
//   -a,b,...(n1,n2,...)  rows: dividers at fractions of the height
//   +a,b(n1,n2,n3,n4)    four cells round the crossing of a vertical divider at a and a horizontal one at b
//                        (children top-left, top-right, bottom-left, bottom-right)
// A fraction may be written "p/q" for a slanted divider: p at the top (or left) end, q at the bottom (or
// right) end. Every divider runs between two handles sliding along the sides it ends on; a divider that
// ends on another divider follows it. Cells are numbered in the order the language names them.
#pragma once

#include <cstddef>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "model/template/template_recipes.h"

namespace quilt::recipe {

class RecipeBuilder {
 public:
  RecipeBuilder();

  int open(gfx::Point position);
  int dummy(gfx::Point position);
  // An Attach vertex on `line` at `ratio` from its first vertex.
  int attach(int line, double ratio);
  // An Attach vertex on `line` where `point` projects onto it.
  int attachNear(int line, gfx::Point point);
  int cross(int line, int otherLine);
  int line(int from, int to);

  // A cell listed exactly as given (clockwise on screen).
  void cell(std::vector<int> outline);
  // A cell from its corners (clockwise) and the line each side lies on (side i runs from corner i to
  // corner i + 1; -1 for a side on no line): every vertex resting on that line strictly between the two
  // corners is added to the outline in order.
  void cellWithJunctions(const std::vector<int>& corners, const std::vector<int>& sideLines);

  gfx::Point position(int vertex) const { return positions_.at(vertex); }
  int lineCount() const { return static_cast<int>(lineEnds_.size()); }
  Recipe take() { return std::move(recipe_); }

 private:
  int addVertex(Vertex vertex, gfx::Point position);

  Recipe recipe_;
  std::vector<gfx::Point> positions_;
  std::vector<std::pair<int, int>> lineEnds_;
  // The lines each vertex rests on (one for Attach, two for Cross).
  std::map<int, std::vector<int>> restsOn_;
};

// The recipe of a page cut as `layout` describes (see above); transposed, rows become columns and the
// other way round (a mirror in the page's diagonal). A layout that cannot be read is a programming error
// (std::invalid_argument).
Recipe buildCutLayout(std::string_view layout, bool transposed = false);

// A numbered layout in the layout language.
struct CutLayout {
  int number;
  const char* layout;
};

// Adds each layout under its number, and its transposed copy under the number at the same place in
// transposedNumbers.
template <size_t N>
void addCutLayoutsWithTransposed(std::map<int, Recipe>& recipes, const CutLayout (&layouts)[N],
                                 const int (&transposedNumbers)[N]) {
  for (size_t i = 0; i < N; ++i) {
    recipes[layouts[i].number] = buildCutLayout(layouts[i].layout);
    recipes[transposedNumbers[i]] = buildCutLayout(layouts[i].layout, true);
  }
}

// Adds the recipes of each family to the table.
void addPaperFourRecipes(std::map<int, Recipe>& recipes);
void addPaperFiveRecipes(std::map<int, Recipe>& recipes);
void addPaperSixRecipes(std::map<int, Recipe>& recipes);
void addPaperSevenEightRecipes(std::map<int, Recipe>& recipes);
void addPaperOverlayRecipes(std::map<int, Recipe>& recipes);
void addVozoraRadadRecipes(std::map<int, Recipe>& recipes);

}  // namespace quilt::recipe
