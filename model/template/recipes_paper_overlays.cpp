// Two-cell layouts that lay a second cell over a full-page one (not offered by the catalogue).
#include "model/template/recipes_builder.h"

namespace quilt::recipe {

namespace {

// The page as the first cell and a free quadrilateral of four handles over it.
Recipe pageWithInset(const gfx::Point (&corners)[4]) {
  RecipeBuilder b;
  b.cell({0, 1, 2, 3});
  std::vector<int> inset;
  for (gfx::Point corner : corners) inset.push_back(b.open(corner));
  b.cell(std::move(inset));
  return b.take();
}

}  // namespace

void addPaperOverlayRecipes(std::map<int, Recipe>& recipes) {
  // A square in the middle of the page.
  recipes[71] = pageWithInset({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}});
  // A tilted square in the lower right.
  recipes[72] = pageWithInset({{0.62, 0.42}, {0.92, 0.56}, {0.78, 0.86}, {0.48, 0.72}});
}

}  // namespace quilt::recipe
