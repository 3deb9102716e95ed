/*
 * Turns an image into the texel bytes of a power-of-two texture. texelsForImage orients the
 * picture, scales it down to maxSide and reads it as an 8-bit alpha mask or as premultiplied RGBA.
 * Alpha is forced to 255 when the picture is opaque or the format is 5-6-5. The picture is then
 * padded into the top-left of a zeroed power-of-two buffer, and 16-bit formats are packed last
 * with packTexels16. Running out of memory anywhere gives an empty result.
 */
#include "model/texture/texture_texels.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/graphics/image_ops.h"
#include "platform/graphics/pixel_formats.h"

namespace quilt {

unsigned nextPowerOfTwo(unsigned n) {
  unsigned power = 1;
  while (power < n && power <= (~0u >> 1)) power <<= 1;
  return power;
}

unsigned powerOfTwoAtMost(unsigned n) {
  if (n == 0) return 0;
  unsigned power = 1;
  while (power <= n / 2) power <<= 1;
  return power;
}

int bytesPerTexel(TexturePixelFormat format) {
  switch (format) {
    case TexturePixelFormat::RGBA8888:
      return 4;
    case TexturePixelFormat::RGB565:
    case TexturePixelFormat::RGBA4444:
    case TexturePixelFormat::RGB5A1:
      return 2;
    case TexturePixelFormat::A8:
      return 1;
  }
  // Reached only for a value none of the cases name; texelsForImage refuses such a format.
  return 0;
}

std::vector<uint16_t> packTexels16(const uint8_t* rgba, size_t count, TexturePixelFormat format) {
  std::vector<uint16_t> packed(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2], a = rgba[4 * i + 3];
    switch (format) {
      case TexturePixelFormat::RGB565:
        // Keeps the top 5, 6 and 5 bits and drops alpha; r = 200 gives 25 in bits 11-15.
        packed[i] = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        break;
      case TexturePixelFormat::RGBA4444:
        packed[i] = static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
        break;
      case TexturePixelFormat::RGB5A1:
        // Alpha keeps only its top bit, so it is 1 from a = 128 upward.
        packed[i] = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
        break;
      default:
        packed[i] = 0;
        break;
    }
  }
  return packed;
}

namespace {

// The picture turned upright and, when a side is above maxSide, scaled down to fit.
gfx::ImagePtr fittedImage(const gfx::ImagePtr& image, unsigned maxSide) {
  gfx::ImagePtr upright = gfx::uprightImage(image);
  if (!upright) return nullptr;
  const unsigned width = static_cast<unsigned>(upright->pixelWidth());
  const unsigned height = static_cast<unsigned>(upright->pixelHeight());
  if (width <= maxSide && height <= maxSide) return upright;
  return gfx::aspectFitImage(*upright, static_cast<int>(maxSide), static_cast<int>(maxSide));
}

bool anyTransparency(const gfx::PixelBuffer& rgba) {
  for (size_t i = 3; i < rgba.bytes.size(); i += 4)
    if (rgba.bytes[i] != 255) return true;
  return false;
}

// Copies the picture's rows into the top-left corner of a zeroed buffer of the texture's size.
std::vector<uint8_t> padded(const gfx::PixelBuffer& pixels, unsigned width, unsigned height) {
  const size_t bytesPerPixel = pixels.bytesPerPixel();
  std::vector<uint8_t> buffer(static_cast<size_t>(width) * height * bytesPerPixel, 0);
  const size_t rowBytes = pixels.rowBytes();
  // Row y starts at y full texture rows, so the right and bottom margins stay zero: a 300x200 RGBA
  // picture in a 512x256 texture starts each row 2048 bytes after the last.
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(buffer.data() + static_cast<size_t>(y) * width * bytesPerPixel,
                pixels.bytes.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
  return buffer;
}

}  // namespace

std::optional<TextureTexels> texelsForImage(const gfx::ImagePtr& image, unsigned maxSide,
                                            TexturePixelFormat defaultFormat) {
  // A format with no texel size would leave nothing to pack, so it is refused before any work.
  if (!image || maxSide < 1 || bytesPerTexel(defaultFormat) == 0) return std::nullopt;
  try {
    gfx::ImagePtr picture = fittedImage(image, maxSide);
    if (!picture) return std::nullopt;
    // Cairo's A8 surfaces are alpha masks; they become A8 texels whatever defaultFormat asks for.
    const bool mask = cairo_image_surface_get_format(picture->surface()) == CAIRO_FORMAT_A8;

    TextureTexels texels;
    texels.format = mask ? TexturePixelFormat::A8 : defaultFormat;
    gfx::PixelBuffer pixels =
        gfx::readPixels(*picture, mask ? gfx::PixelFormat::Alpha8 : gfx::PixelFormat::PremultipliedRGBA);
    if (!pixels.isValid()) return std::nullopt;
    texels.width = nextPowerOfTwo(static_cast<unsigned>(pixels.width));
    texels.height = nextPowerOfTwo(static_cast<unsigned>(pixels.height));
    texels.contentSize = {static_cast<double>(pixels.width), static_cast<double>(pixels.height)};

    if (!mask) {
      const bool transparent = anyTransparency(pixels);
      // 5-6-5 has no alpha bits, so even a transparent picture is stored opaque.
      if (texels.format == TexturePixelFormat::RGB565 || !transparent) {
        // Without alpha: premultiplied colour is the picture composited on black; the fourth byte is 255.
        for (size_t i = 3; i < pixels.bytes.size(); i += 4) pixels.bytes[i] = 255;
      } else {
        texels.hasPremultipliedAlpha = true;
      }
    }
    std::vector<uint8_t> bytes = padded(pixels, texels.width, texels.height);
    if (bytesPerTexel(texels.format) == 2) {
      const std::vector<uint16_t> packed =
          packTexels16(bytes.data(), static_cast<size_t>(texels.width) * texels.height, texels.format);
      // The 16-bit texels replace the RGBA bytes in native byte order, two bytes per texel instead
      // of four.
      bytes.resize(packed.size() * 2);
      std::memcpy(bytes.data(), packed.data(), bytes.size());
    }
    texels.bytes = std::move(bytes);
    return texels;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace quilt
