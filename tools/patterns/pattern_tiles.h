// Pattern tiles: the square, seamless images the application fills page backgrounds with.
//
// A tile is named by its bundle path, "<set>/<Category>/<number>.<ext>" ("PAT/Dots/002.pat",
// "PATT/Plaid/a02.png"). The category picks a recipe (dots, stripes, plaid, stars, paper grain, wood ...)
// and the whole path seeds it, so every numbered tile of a category comes out different while one name
// always gives the same tile.
//
// Tiles are drawn kTilePoints (64) points square and stored at kPatternScale (22) pixels per point:
// 1408 x 1408 pixels, in one file per name (there is no "@2x" variant). The application repeats a tile
// every 128 page points, so a tile holds 11 pixels per page point: enough for the largest export the
// settings offer (a 3264-pixel edge across a page 300 points wide, 10.9 pixels per point) to be as sharp
// as the screen.
#pragma once

#include <tl/expected.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/image.h"
#include "tools/patterns/tile_painting.h"

namespace art {

inline constexpr double kPatternScale = 22;
inline constexpr int kPatternPixels = static_cast<int>(kTilePoints * kPatternScale);

// The categories that have a recipe, as they appear in bundle paths ("Dots", "Plaid" ...).
std::vector<std::string> patternCategories();

// The category of a bundle path: its second-to-last path component. Empty when the path has fewer than
// three components or an empty part.
std::string patternCategory(std::string_view bundlePath);

// The tile for a bundle path; an error for a path whose category has no recipe.
tl::expected<gfx::ImagePtr, std::string> drawPatternTile(std::string_view bundlePath);

}  // namespace art
