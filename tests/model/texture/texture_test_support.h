// Pictures with known pixels and a drawing surface for the page texture tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gl/gles.h"
#include "platform/gl/surface.h"
#include "platform/graphics/pixel_formats.h"

namespace quilt::testing {

using Rgba = std::array<int, 4>;

// An image whose premultiplied R, G, B, A at (x, y) (top-left origin) are given by pixel.
inline gfx::ImagePtr imageOf(int width, int height, const std::function<Rgba(int, int)>& pixel) {
  gfx::PixelBuffer buffer{gfx::PixelFormat::PremultipliedRGBA, width, height, {}};
  buffer.bytes.resize(buffer.rowBytes() * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      for (int c = 0; c < 4; ++c)
        buffer.bytes[buffer.rowBytes() * y + 4 * x + c] = static_cast<uint8_t>(p[c]);
    }
  return gfx::imageFromPixels(buffer);
}

// A different colour at every pixel, opaque.
inline Rgba opaquePattern(int x, int y) {
  return {(x * 7 + 3) % 256, (y * 11 + 5) % 256, (x + y) * 5 % 256, 255};
}

// The same colours at varying transparency, premultiplied.
inline Rgba translucentPattern(int x, int y) {
  const Rgba colour = opaquePattern(x, y);
  const int alpha = 64 + (x * 13 + y * 3) % 192;
  return {colour[0] * alpha / 255, colour[1] * alpha / 255, colour[2] * alpha / 255, alpha};
}

inline Rgba pixelOf(const gfx::PixelBuffer& pixels, int x, int y) {
  const uint8_t* p = pixels.bytes.data() + pixels.rowBytes() * y + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

// A square surface with a y-up projection of one unit per pixel, current while the fixture lives.
class SurfaceTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 128;

  void SetUp() override {
    auto made = gl::Surface::create(gl::SurfaceOptions{kSide, kSide, false, std::nullopt});
    ASSERT_TRUE(made.has_value()) << made.error().message;
    surface_ = std::move(*made);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, kSide, 0, kSide, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  void clear() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // The surface's pixels, top row first.
  gfx::PixelBuffer drawnPixels() {
    auto image = surface_->makeImage();
    EXPECT_TRUE(image.has_value());
    if (!image) return {};
    return gfx::readPixels(**image, gfx::PixelFormat::PremultipliedRGBA);
  }

  std::unique_ptr<gl::Surface> surface_;
};

}  // namespace quilt::testing
