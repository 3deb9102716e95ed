// The pattern tiles in the built bundle: every name the application's pattern tables hold is there, is a
// PNG of the tile size, and joins its neighbours without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/image_codecs.h"
#include "tools/patterns/pattern_names.h"
#include "tools/patterns/pattern_tiles.h"

namespace {

// Resolves a name against the built bundle folder, where the tile files are read from rather than
// drawn.
std::filesystem::path bundlePath(const std::string& name) {
  return std::filesystem::path(QUILT_BUNDLE_DIR) / name;
}

// Reads one 32-bit pixel word and splits it high byte first, so index 0 is the top byte, which the
// tests read as alpha (255 meaning opaque). The three lower bytes follow in order.
std::array<int, 4> pixel(const gfx::Image& image, int x, int y) {
  cairo_surface_t* s = image.surface();
  const uint8_t* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return {static_cast<int>(v >> 24), static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF),
          static_cast<int>(v & 0xFF)};
}

// Mean difference per channel between column (or row) a and b.
double lineDifference(const gfx::Image& image, bool columns, int a, int b) {
  // With columns set, a and b are x positions and each is walked down its full height; otherwise
  // they are rows walked across the width.
  const int length = columns ? image.pixelHeight() : image.pixelWidth();
  double sum = 0;
  for (int i = 0; i < length; ++i) {
    const auto p = columns ? pixel(image, a, i) : pixel(image, i, a);
    const auto q = columns ? pixel(image, b, i) : pixel(image, i, b);
    for (int c = 0; c < 4; ++c) sum += std::abs(p[c] - q[c]);
  }
  // The sum is averaged over every channel of every pixel. For example, 128 pixels that each
  // differ by 10 in one channel give 1280 / 512 = 2.5.
  return sum / (4.0 * length);
}

struct Seam {
  // A tile placed beside a copy of itself puts its last line next to its first, so this step is
  // the one a viewer sees at the join.
  double across;    // between the last line and the first, where two tiles meet
  double interior;  // the largest step between neighbouring lines inside the tile
};

Seam measureSeam(const gfx::Image& image, bool columns) {
  const int count = columns ? image.pixelWidth() : image.pixelHeight();
  // interior starts at 0 and only grows, so a tile with one flat colour has interior 0 and needs
  // an across of at most 1 to pass.
  Seam seam{lineDifference(image, columns, count - 1, 0), 0};
  for (int i = 0; i + 1 < count; ++i)
    seam.interior = std::max(seam.interior, lineDifference(image, columns, i, i + 1));
  return seam;
}

bool isSeamless(const gfx::Image& image) {
  for (bool columns : {true, false}) {
    const Seam seam = measureSeam(image, columns);
    // A join may step up to 5% more than the roughest step inside the tile, plus one level of
    // slack. With interior 4 the limit is 5.2, and a join of 6 fails. Both directions must pass.
    if (seam.across > seam.interior * 1.05 + 1.0) return false;
  }
  return true;
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool samePixels(const gfx::Image& a, const gfx::Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      if (pixel(a, x, y) != pixel(b, x, y)) return false;
  return true;
}

TEST(ArtPatterns, EveryTableNameIsATilePngInTheBundle) {
  const auto names = art::patternNames();
  // Both tables together must yield exactly this many names, so a name added to a table without
  // updating the count fails here first.
  ASSERT_EQ(names.size(), 62u + 77u);  // the two tables share no name
  // The fixed eight-byte signature every PNG file begins with, checked before decoding so that a
  // file of another format under a .png name is caught.
  constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto bytes = fileBytes(bundlePath(name));
    ASSERT_GE(bytes.size(), sizeof kPngSignature);
    EXPECT_EQ(std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature), 0);
    auto image = gfx::decodeImage(bytes.data(), bytes.size());
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ((*image)->pixelWidth(), art::kPatternPixels);
    EXPECT_EQ((*image)->pixelHeight(), art::kPatternPixels);
    // Background fills must not show through: tiles are opaque.
    EXPECT_EQ(pixel(**image, 0, 0)[0], 255);
    // Both a corner and the middle must have full alpha.
    EXPECT_EQ(pixel(**image, art::kPatternPixels / 2, art::kPatternPixels / 2)[0], 255);
  }
}

TEST(ArtPatterns, TilesJoinWithoutASeam) {
  for (const std::string& name : art::patternNames()) {
    SCOPED_TRACE(name);
    auto image = gfx::loadImageFile(bundlePath(name).string());
    ASSERT_TRUE(image) << image.error();
    for (bool columns : {true, false}) {
      const Seam seam = measureSeam(**image, columns);
      EXPECT_LE(seam.across, seam.interior * 1.05 + 1.0) << (columns ? "left and right" : "top and bottom");
    }
  }
}

TEST(ArtPatterns, TheSeamCheckCatchesATileThatDoesNotWrap) {
  // A smooth ramp and a dot cut off at the edge: both show a seam where copies meet.
  struct Case {
    const char* name;
    std::function<void(gfx::Context&)> draw;
  } const cases[] = {
      {"ramp",
       [](gfx::Context& c) {
         // A ramp from white at x 0 to black at x 64 steps gently inside the tile but jumps from
         // black to white where copies meet.
         c.drawLinearGradient({{{0, gfx::Color::white()}, {1, gfx::Color::black()}}}, {0, 0}, {64, 0}, true,
                              true);
       }},
      {"cut dot",
       [](gfx::Context& c) {
         c.setFillColor(gfx::Color::white());
         c.fillRect(gfx::Rect(0, 0, 64, 64));
         gfx::Path dot;
         // The dot's centre sits on the left edge, so its left half is clipped away and no
         // matching half appears at the right edge. The first and last columns then differ where
         // the dot crosses.
         dot.addEllipseInRect(gfx::Rect(-10, 10, 20, 20));
         c.setFillColor(gfx::Color::fromRGB255(242, 102, 90));
         c.fillPath(dot);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx::ImageContext canvas({64, 64}, 2, true);
    c.draw(canvas.context());
    EXPECT_FALSE(isSeamless(*canvas.makeImage()));
  }
  // The same dot drawn wrapped passes.
  gfx::ImageContext canvas({64, 64}, 2, true);
  canvas.context().setFillColor(gfx::Color::white());
  canvas.context().fillRect(gfx::Rect(0, 0, 64, 64));
  // The dot is centred on the left edge again at x 0, just as the cut dot was, so wrapping is the
  // only difference between this case and the failing one.
  art::drawWrappedAt(canvas.context(), {0, 20}, [](gfx::Context& c) { c.fillPath(art::circlePath(10)); });
  EXPECT_TRUE(isSeamless(*canvas.makeImage()));
}

TEST(ArtPatterns, EachNameGivesItsOwnTileAndAlwaysTheSameOne) {
  const auto names = art::patternNames();
  for (const std::string& category : art::patternCategories()) {
    SCOPED_TRACE(category);
    std::vector<std::string> inCategory;
    for (const std::string& name : names)
      if (art::patternCategory(name) == category) inCategory.push_back(name);
    ASSERT_GE(inCategory.size(), 2u);
    // Drawing the same name twice must give identical pixels, and two names in one category must
    // differ. Comparing against the stored file keeps the bundle in step with the current recipe.
    auto first = art::drawPatternTile(inCategory[0]), again = art::drawPatternTile(inCategory[0]);
    auto second = art::drawPatternTile(inCategory[1]);
    ASSERT_TRUE(first && again && second);
    EXPECT_TRUE(samePixels(**first, **again));
    EXPECT_FALSE(samePixels(**first, **second)) << inCategory[0] << " and " << inCategory[1];
    // The bundle holds what the recipe draws now.
    auto stored = gfx::loadImageFile(bundlePath(inCategory[0]).string());
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_TRUE(samePixels(**first, **stored));
  }
}

TEST(ArtPatterns, EveryCategoryOfTheTablesHasARecipeAndEveryRecipeIsUsed) {
  std::set<std::string> used;
  for (const std::string& name : art::patternNames()) used.insert(art::patternCategory(name));
  const auto categories = art::patternCategories();
  // Comparing as sets checks both ways: every category a name uses has a recipe, and every recipe
  // serves some name.
  EXPECT_EQ(used, std::set<std::string>(categories.begin(), categories.end()));
}

TEST(ArtPatterns, CategoriesComeOnlyFromWellFormedPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"PAT/Dots/002.pat", "Dots"},
      {"PATT/Plaid/a28.png", "Plaid"},
      {"a/b/c/Star/1.pat", "Star"},
      {"", ""},
      {"/", ""},
      {"01.pat", ""},
      {"Dots/01.pat", ""},
      {"PAT//01.pat", ""},
      {"PAT/Dots/", ""},
      {"/Dots/01.pat", ""},
      {"PAT/Dots//", ""},
  };
  // A category is the folder just above the file, and only when at least one more folder lies
  // above it and no part is empty. "Dots/01.pat" and "PAT//01.pat" therefore give "".
  for (const auto& [path, category] : cases) EXPECT_EQ(art::patternCategory(path), category) << path;
  // Unknown categories, empty paths and malformed paths yield no tile rather than a blank one.
  for (const char* path : {"PAT/Nothing/01.pat", "", "PAT/Dots/", "../Dots"}) {
    auto tile = art::drawPatternTile(path);
    EXPECT_FALSE(tile) << path;
  }
}

}  // namespace
