// Pixel access for the drawing tests: read an Image's stored pixels and compare them with colours; and
// a star path for the fill-rule tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"

namespace drawing_test {

// A five-pointed star drawn in one closed stroke about centre, first point straight up: its middle has
// winding number 2, so the even-odd rule leaves it out and the non-zero rule keeps it.
inline gfx::Path pentagram(gfx::Point centre, double radius) {
  gfx::Path star;
  for (int i = 0; i < 5; ++i) {
    const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    const gfx::Point pt{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    if (i == 0)
      star.moveTo(pt);
    else
      star.lineTo(pt);
  }
  star.close();
  return star;
}

// A stored pixel, premultiplied, 0..255 per channel.
struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
};

inline Pixel pixelAt(const gfx::Image& image, int x, int y) {
  cairo_surface_t* s = image.surface();
  const unsigned char* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8) return {0, 0, 0, row[x]};
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int(v >> 24)};
}

// The premultiplied pixel a colour is stored as.
inline Pixel stored(gfx::Color c) {
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {byte(c.r * c.a), byte(c.g * c.a), byte(c.b * c.a), byte(c.a)};
}

inline testing::AssertionResult pixelIs(const gfx::ImagePtr& image, int x, int y, gfx::Color expected,
                                        int tolerance = 2) {
  if (!image) return testing::AssertionFailure() << "no image";
  if (x < 0 || y < 0 || x >= image->pixelWidth() || y >= image->pixelHeight())
    return testing::AssertionFailure() << "(" << x << ", " << y << ") outside the image";
  const Pixel p = pixelAt(*image, x, y), e = stored(expected);
  if (std::abs(p.r - e.r) <= tolerance && std::abs(p.g - e.g) <= tolerance &&
      std::abs(p.b - e.b) <= tolerance && std::abs(p.a - e.a) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is premultiplied rgba(" << p.r
                                     << ", " << p.g << ", " << p.b << ", " << p.a << "), expected (" << e.r
                                     << ", " << e.g << ", " << e.b << ", " << e.a << ")";
}

inline int alphaAt(const gfx::ImagePtr& image, int x, int y) {
  return pixelAt(*image, x, y).a;
}

// A tiny image made of explicit pixels (ARGB, not premultiplied alpha 255 expected), for sources.
inline gfx::ImagePtr imageFromPixels(int width, int height, const uint32_t* argb, double scale = 1,
                                     gfx::Orientation orientation = gfx::Orientation::Up) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y)
    std::memcpy(data + y * stride, argb + y * width, 4 * static_cast<size_t>(width));
  cairo_surface_mark_dirty(s);
  gfx::ImagePtr image = gfx::Image::fromSurface(s, scale, orientation);
  cairo_surface_destroy(s);
  return image;
}

}  // namespace drawing_test
