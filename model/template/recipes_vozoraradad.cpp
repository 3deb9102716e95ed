// The VozoraRadad family: playful shapes that need not cover the page.
#include "model/template/recipes_builder.h"

namespace quilt::recipe {

void addVozoraRadadRecipes(std::map<int, Recipe>& recipes) {
  (void)recipes;
}

}  // namespace quilt::recipe
