// Where drawn text left ink: the bands of rows that hold ink (one per drawn line of text) and their
// horizontal extent, for tests that check text is drawn as it was measured.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/text.h"
#include "tests/graphics/pixel_compare.h"

namespace ink_bands {

// One horizontal band of rows holding ink, in pixels (inclusive).
struct InkBand {
  int top = 0, bottom = 0, left = 1 << 30, right = -1;
  int width() const { return right + 1 - left; }
};

// The bands of rows with ink in them, top to bottom: a row has ink where a pixel is at least a quarter
// opaque, and blank rows separate the bands.
inline std::vector<InkBand> inkBands(const gfx::Image& image) {
  cairo_surface_t* s = pixel_compare_detail::argbCopy(image.surface());
  std::vector<InkBand> bands;
  bool inBand = false;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
    int left = 1 << 30, right = -1;
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
      if ((pixel_compare_detail::pixelAt(s, x, y) >> 24) >= 64) {
        left = std::min(left, x);
        right = x;
      }
    if (right < 0) {
      inBand = false;
      continue;
    }
    if (!inBand) bands.push_back({y, y});
    inBand = true;
    InkBand& band = bands.back();
    band.bottom = y;
    band.left = std::min(band.left, left);
    band.right = std::max(band.right, right);
  }
  cairo_surface_destroy(s);
  return bands;
}

// The line without the spaces and line break it ends with.
inline std::string withoutTrailingSpaces(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
  return line;
}

// Width in pixels of the ink of one line drawn on its own (no wrapping) in a context scaled by `scale`.
inline int inkWidth(const std::string& line, const gfx::Font& font, gfx::Size scale) {
  const gfx::Size size = gfx::textSize(line, font);
  gfx::ImageContext canvas(
      {std::ceil((size.width + 20) * scale.width), std::ceil((size.height + 20) * scale.height)}, 1);
  canvas.context().scale(scale.width, scale.height);
  gfx::drawText(canvas.context(), line, {10, 10}, font, {});
  int left = 1 << 30, right = -1;
  for (const InkBand& band : inkBands(*canvas.makeImage())) {
    left = std::min(left, band.left);
    right = std::max(right, band.right);
  }
  return right + 1 - left;
}

// Checks that text drawn by drawText into `image` (in a context scaled by `scale`) shows every line of
// `wrapped`, each exactly as wide as that line drawn on its own.
inline void expectLinesDrawnAsWrapped(const gfx::Image& image, const gfx::WrappedText& wrapped,
                                      const gfx::Font& font, gfx::Size scale) {
  const std::vector<InkBand> bands = inkBands(image);
  ASSERT_EQ(bands.size(), wrapped.lines.size());
  for (size_t i = 0; i < bands.size(); ++i)
    EXPECT_NEAR(bands[i].width(), inkWidth(withoutTrailingSpaces(wrapped.lines[i]), font, scale), 2)
        << "line " << i << ": " << wrapped.lines[i];
}

}  // namespace ink_bands
