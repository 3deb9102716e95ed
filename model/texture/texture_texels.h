// The texels of a page texture, made from an image without any OpenGL call.
//
// The picture (orientation applied) lies against the top-left corner of a power-of-two buffer whose first
// row is the picture's top row; the rest of the buffer is zero. 16-bit formats keep the top bits of each
// 8-bit component.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/texture/cc_texture2d.h"

namespace quilt {

struct TextureTexels {
  TexturePixelFormat format = TexturePixelFormat::RGBA8888;
  unsigned width = 0;                  // power of two
  unsigned height = 0;                 // power of two
  gfx::Size contentSize;               // the picture's size in pixels
  bool hasPremultipliedAlpha = false;  // colour texels premultiplied by their alpha
  std::vector<uint8_t> bytes;          // tightly packed rows
};

// The smallest power of two not below n (1 for 0 and 1).
unsigned nextPowerOfTwo(unsigned n);
// The largest power of two not above n (0 for 0).
unsigned powerOfTwoAtMost(unsigned n);

// Bytes per texel of a format; 0 for a value outside the table.
int bytesPerTexel(TexturePixelFormat format);

// Texels for the image with sides of at most maxSide (a power of two): alpha masks give A8, colour images
// defaultFormat; a larger picture is scaled down first, keeping its aspect ratio. Colour texels are
// premultiplied when the picture has transparency; an opaque picture's carry alpha 255, and the 5-6-5
// format shows the picture composited on black. Empty when the image is null, maxSide is below 1 or
// memory runs out.
std::optional<TextureTexels> texelsForImage(const gfx::ImagePtr& image, unsigned maxSide,
                                            TexturePixelFormat defaultFormat);

// Packs count R, G, B, A byte texels into 16-bit texels of a 16-bit format (RGB565, RGBA4444, RGB5A1),
// in native byte order as GL reads them.
std::vector<uint16_t> packTexels16(const uint8_t* rgba, size_t count, TexturePixelFormat format);

}  // namespace quilt
