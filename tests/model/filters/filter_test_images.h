// Small deterministic bitmaps and images for the filter tests.
#pragma once

#include <cairo.h>

#include <array>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "model/filters/filter_bitmap.h"
#include "platform/graphics/image.h"

namespace quilt::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

inline Rgb rgbOf(ColorWord w) {
  return {redOf(w), greenOf(w), blueOf(w)};
}

// 16 x 16 colours: red grows to the right, green downwards, blue in a scattered pattern; the top-left
// pixel is black and the bottom-right one white so that every filter sees both ends.
inline FilterBitmap colourfulBitmap() {
  FilterBitmap b = FilterBitmap::make(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x)
      b.setPixel(x, y, colorWord(20 + 14 * x, 10 + 14 * y, 40 + (x * 7 + y * 11) % 16 * 12));
  }
  b.setPixel(0, 0, colorWord(0, 0, 0));
  b.setPixel(15, 15, colorWord(255, 255, 255));
  return b;
}

// One row of the given colours.
inline FilterBitmap rowBitmap(std::initializer_list<Rgb> colours) {
  FilterBitmap b = FilterBitmap::make(static_cast<int>(colours.size()), 1);
  int x = 0;
  for (const Rgb& c : colours) b.setPixel(x++, 0, colorWord(c.r, c.g, c.b));
  return b;
}

// 256 grey pixels 0..255 in one row: pixel v shows what a table does to v.
inline FilterBitmap greyRamp() {
  FilterBitmap b = FilterBitmap::make(256, 1);
  for (int v = 0; v < 256; ++v) b.setPixel(v, 0, colorWord(v, v, v));
  return b;
}

// `count` copies of each colour, in order.
inline FilterBitmap repeatedBitmap(std::initializer_list<std::pair<Rgb, int>> runs) {
  int total = 0;
  for (const auto& run : runs) total += run.second;
  FilterBitmap b = FilterBitmap::make(total, 1);
  int x = 0;
  for (const auto& [c, n] : runs) {
    for (int i = 0; i < n; ++i) b.setPixel(x++, 0, colorWord(c.r, c.g, c.b));
  }
  return b;
}

// An ARGB32 image from straight (not premultiplied) RGBA rows.
inline gfx::ImagePtr makeImage(int width, int height, const std::vector<std::array<int, 4>>& rgba,
                               double scale = 1, gfx::Orientation orientation = gfx::Orientation::Up) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto& c = rgba[static_cast<size_t>(y * width + x)];
      const unsigned a = static_cast<unsigned>(c[3]);
      auto premultiply = [a](int v) { return (static_cast<unsigned>(v) * a + 127) / 255; };
      const uint32_t word = a << 24 | premultiply(c[0]) << 16 | premultiply(c[1]) << 8 | premultiply(c[2]);
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = word;
    }
  }
  cairo_surface_mark_dirty(s);
  gfx::ImagePtr image = gfx::Image::fromSurface(s, scale, orientation);
  cairo_surface_destroy(s);
  return image;
}

}  // namespace quilt::testing
