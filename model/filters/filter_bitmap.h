// The in-memory bitmap the photo filters work on, and its conversions from and to images.
//
// A FilterBitmap holds the upright picture as 32-bit pixels, row 0 at the top, rows packed without
// padding. Each pixel is one word: R in bits 0-7, G in bits 8-15, B in bits 16-23 and an unused byte
// in bits 24-31 that every filter sets to 255 (in memory R, G, B, X on this little-endian platform).
// Colour words written into pixels (posterize stops, tint colours) use the same layout.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "platform/graphics/image.h"

namespace quilt {

static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian platform");

using ColorWord = uint32_t;

constexpr ColorWord kOpaqueBits = 0xFF000000u;

constexpr ColorWord colorWord(int red, int green, int blue) {
  return kOpaqueBits | (static_cast<ColorWord>(blue & 0xFF) << 16) |
         (static_cast<ColorWord>(green & 0xFF) << 8) | static_cast<ColorWord>(red & 0xFF);
}
constexpr int redOf(ColorWord w) {
  return static_cast<int>(w & 0xFF);
}
constexpr int greenOf(ColorWord w) {
  return static_cast<int>((w >> 8) & 0xFF);
}
constexpr int blueOf(ColorWord w) {
  return static_cast<int>((w >> 16) & 0xFF);
}

// Brightness 0-255 with 16.16 fixed-point weights that sum to 65536.
constexpr int luma(int red, int green, int blue) {
  return (19595 * red + 38470 * green + 7471 * blue) >> 16;
}
constexpr int luma(ColorWord w) {
  return luma(redOf(w), greenOf(w), blueOf(w));
}

inline ColorWord loadWord(const uint8_t* bytes) {
  ColorWord w;
  std::memcpy(&w, bytes, sizeof w);
  return w;
}
inline void storeWord(uint8_t* bytes, ColorWord w) {
  std::memcpy(bytes, &w, sizeof w);
}

struct FilterBitmap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerRow = 0;  // always width * 4
  // Pixels per point of the photo the bitmap was made from; the filtered image keeps it.
  double scale = 1;
  std::vector<uint8_t> pixels;  // height * bytesPerRow bytes

  // An opaque black bitmap of the given size (empty when either side is not positive).
  static FilterBitmap make(int width, int height, double scale = 1);
  size_t pixelCount() const { return pixels.size() / 4; }
  ColorWord pixel(int x, int y) const { return loadWord(&pixels[offset(x, y)]); }
  void setPixel(int x, int y, ColorWord w) { storeWord(&pixels[offset(x, y)], w); }

 private:
  size_t offset(int x, int y) const {
    return static_cast<size_t>(y) * bytesPerRow + static_cast<size_t>(x) * 4;
  }
};

// Draws the photo upright (its orientation applied) into a new bitmap of its upright pixel size.
// Transparent parts come out as if laid over opaque black. An empty or missing photo, or one whose
// pixels cannot be held, gives an error.
tl::expected<FilterBitmap, std::string> bitmapFromImage(const gfx::ImagePtr& image);

// An opaque, upright image of the bitmap's pixels at the bitmap's scale. The bitmap is consumed.
tl::expected<gfx::ImagePtr, std::string> imageFromBitmap(FilterBitmap&& bitmap);

}  // namespace quilt
