// Pattern tiles: the square, seamless images the application fills page backgrounds with.
//
// A tile is named by its bundle path, "<set>/<Category>/<number>.<ext>" ("PAT/Dots/002.pat",
// "PATT/Plaid/a02.png"). The category picks a recipe (dots, stripes, plaid, stars, paper grain, wood ...)
// and the whole path seeds it, so every numbered tile of a category comes out different while one name
// always gives the same tile.
//
// Tiles are kTilePoints (64) points square, stored at 2 pixels per point: 128 x 128 pixels, in one file
// per name (there is no "@2x" variant). Read as a plain image (scale 1) a tile repeats every 128 points;
// given scale 2 it repeats every 64 points at full detail on a 2x screen.
#pragma once

#include <tl/expected.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/image.h"
#include "tools/patterns/tile_painting.h"

namespace art {

inline constexpr double kPatternScale = 2;
inline constexpr int kPatternPixels = static_cast<int>(kTilePoints * kPatternScale);

// The categories that have a recipe, as they appear in bundle paths ("Dots", "Plaid" ...).
std::vector<std::string> patternCategories();

// The category of a bundle path: its second-to-last path component. Empty when the path has fewer than
// three components or an empty part.
std::string patternCategory(std::string_view bundlePath);

// The tile for a bundle path; an error for a path whose category has no recipe.
tl::expected<gfx::ImagePtr, std::string> drawPatternTile(std::string_view bundlePath);

}  // namespace art
