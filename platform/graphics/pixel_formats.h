// Raw pixel access: upright copies of an image's pixels, and the byte layouts the image filters use.
//
// Every function here works on the picture as shown, that is with the image's orientation applied.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/image.h"

namespace gfx {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
// An owned reference to a cairo surface.
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Where stored pixel (x, y) of a width x height picture lies in the upright picture:
// X = x0 + x * xdx + y * xdy, Y = y0 + x * ydx + y * ydy.
struct UprightPlacement {
  int x0, y0, xdx, xdy, ydx, ydy;
};
UprightPlacement uprightPlacement(Orientation orientation, int width, int height);

// A new image surface of the format with every pixel cleared, ready to be written: a decoded picture's.
// Pixels that take megabytes lie in a core::LargeBlock, whose fresh memory costs less to fill. Null when
// memory runs out or cairo cannot make a surface of that size.
SurfacePtr createClearedSurface(cairo_format_t format, int width, int height);

// A new image surface (ARGB32 or A8) holding a copy of the image's pixels turned upright. Colour images
// copied to A8 keep their alpha; A8 images copied to ARGB32 become black with that alpha. Null when
// memory runs out or the format is neither of the two.
SurfacePtr createUprightSurface(const Image& image, cairo_format_t format);

// Byte layouts, each with rows packed tightly (width * bytes per pixel):
//   RGBX: R, G, B, X in memory order, the picture composited on black, X = 255.
//   PremultipliedRGBA: R, G, B, A in memory order, colour premultiplied by alpha.
//   Alpha8: one alpha byte per pixel.
enum class PixelFormat { RGBX, PremultipliedRGBA, Alpha8 };

struct PixelBuffer {
  PixelFormat format = PixelFormat::RGBX;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;

  int bytesPerPixel() const { return format == PixelFormat::Alpha8 ? 1 : 4; }
  size_t rowBytes() const { return static_cast<size_t>(width) * bytesPerPixel(); }
  bool isValid() const {
    return width > 0 && height > 0 && bytes.size() == rowBytes() * static_cast<size_t>(height);
  }
};

// The image's upright pixels in the given layout; an empty buffer (width 0) when memory runs out.
PixelBuffer readPixels(const Image& image, PixelFormat format);

// Writes the image's upright pixels as opaque 32-bit words in the images' own layout (B, G, R, X in
// memory: the picture composited on black, X = 255) into `destination`, rows packed tightly (upright
// width * 4 bytes each): one straight pass, no intermediate copy. False, with nothing written, for a
// surface format other than ARGB32, RGB24 and A8.
bool copyUprightOpaquePixels(const Image& image, uint8_t* destination);

// The order of a buffer's rows: top row first, or bottom row first (as OpenGL reads a framebuffer back).
enum class RowOrder { TopDown, BottomUp };

// A new upright image from a buffer: Alpha8 gives an A8 (mask) image, the others ARGB32. Colour values
// above their alpha in a PremultipliedRGBA buffer are brought down to it. Null for an invalid buffer.
ImagePtr imageFromPixels(const PixelBuffer& pixels, double scale = 1, RowOrder order = RowOrder::TopDown);

// In place, in an ARGB32 surface's pixels: rows of PremultipliedRGBA pixels as OpenGL reads them back
// (bottom row first, R, G, B, A in memory) become the surface's own (top row first, B, G, R, A), colour
// values above their alpha brought down to it: the pixels imageFromPixels gives for RowOrder::BottomUp,
// with no second buffer.
void uprightReadBackPixels(uint8_t* pixels, int width, int height, int stride);

// In-place conversions of 8-bit B, G, R, A rows between straight and premultiplied alpha.
void premultiplyBGRA(uint8_t* pixels, int width, int height, int stride);
void unpremultiplyBGRA(uint8_t* pixels, int width, int height, int stride);

}  // namespace gfx
