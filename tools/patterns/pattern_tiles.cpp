/*
 * Turns a bundle path into a tile. drawPatternTile takes the path's category with patternCategory
 * and looks it up in a recipe table that is built once. It then runs that recipe on a
 * kTilePoints-square canvas at kPatternScale pixels per point, with a Random seeded from the whole
 * path. The material recipes also need a scale, so the table wraps them in lambdas that pass
 * kPatternScale. patternCategories reads the same table, so a category is listed exactly when it
 * has a recipe.
 */
#include "tools/patterns/pattern_tiles.h"

#include <functional>
#include <map>

#include "platform/graphics/context.h"
#include "tools/patterns/pattern_recipes.h"

namespace art {

namespace {

using Recipe = std::function<void(gfx::Context&, Random&)>;

// std::less<> lets the map be searched with a string_view or any other string-like key. The
// function-local static is built on the first call, and C++ guarantees this happens once even when
// several threads make that first call together.
const std::map<std::string, Recipe, std::less<>>& recipesByCategory() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"Abstract", recipes::abstract},
      {"Black", recipes::black},
      {"Dots", recipes::dots},
      {"Floral", recipes::floral},
      {"Heart", recipes::hearts},
      {"Leather", [](gfx::Context& c, Random& r) { recipes::leather(c, r, kPatternScale); }},
      {"Lines", recipes::lines},
      {"Notes", recipes::notes},
      {"Paper", [](gfx::Context& c, Random& r) { recipes::paper(c, r, kPatternScale); }},
      {"Plaid", recipes::plaid},
      {"Square", recipes::squares},
      {"Star", recipes::stars},
      {"Wood", [](gfx::Context& c, Random& r) { recipes::wood(c, r, kPatternScale); }},
  };
  return recipes;
}

}  // namespace

// The map is ordered by key, so the categories come out in alphabetical order.
std::vector<std::string> patternCategories() {
  std::vector<std::string> names;
  for (const auto& [name, recipe] : recipesByCategory()) names.push_back(name);
  return names;
}

// For "PAT/Dots/002.pat" the last slash is at 8 and the one before it at 3, which gives the 4
// characters "Dots". The last == 0 test also keeps last - 1 from wrapping below zero in the second
// rfind.
std::string patternCategory(std::string_view bundlePath) {
  const size_t last = bundlePath.rfind('/');
  if (last == std::string_view::npos || last == 0 || last + 1 == bundlePath.size()) return {};
  const size_t before = bundlePath.rfind('/', last - 1);
  if (before == std::string_view::npos || before == 0 || before + 1 == last) return {};
  return std::string(bundlePath.substr(before + 1, last - before - 1));
}

// An empty category, from a malformed path, fails the lookup too and so gets the same error.
tl::expected<gfx::ImagePtr, std::string> drawPatternTile(std::string_view bundlePath) {
  const std::string category = patternCategory(bundlePath);
  const auto& recipes = recipesByCategory();
  const auto recipe = recipes.find(category);
  if (recipe == recipes.end())
    return tl::unexpected("no pattern recipe for \"" + std::string(bundlePath) + "\"");
  gfx::ImageContext canvas({kTilePoints, kTilePoints}, kPatternScale, true);
  // The seed comes from the whole path, so "PAT/Dots/002.pat" and "PAT/Dots/003.pat" run the same
  // recipe on different random sequences.
  Random random(seedForName(bundlePath));
  recipe->second(canvas.context(), random);
  gfx::ImagePtr tile = canvas.makeImage();
  if (!tile) return tl::unexpected("pattern tile \"" + std::string(bundlePath) + "\" could not be drawn");
  return tile;
}

}  // namespace art
