// PNG through libpng's simplified interface, which contains libpng's error jumps inside libpng itself:
// failures come back as a return value and a message, never as a jump across our frames. The chunks are
// screened first (image_codecs_png_chunks.h), so libpng never allocates more than the file holds.
#include <png.h>

#include <cstring>

#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_codecs_internal.h"
#include "platform/graphics/image_codecs_png_chunks.h"
#include "platform/graphics/pixel_formats.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "cairo ARGB32 pixels are read as B, G, R, A bytes");

namespace gfx::codecs {

namespace {

struct PngImage {
  png_image image;
  PngImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

std::string pngError(const char* what, const png_image& image) {
  std::string message = std::string(what) + " (" + image.message + ")";
  return message;
}

}  // namespace

tl::expected<ImagePtr, std::string> decodePNG(const uint8_t* bytes, size_t size) {
  const ScreenedPng screened = screenPng(bytes, size);
  if (screened.width > 0 || screened.height > 0) {
    if (std::string error = checkDimensions("PNG", screened.width, screened.height); !error.empty())
      return tl::unexpected(error);
  }
  if (!screened.error.empty()) return tl::unexpected(screened.error);
  if (!screened.bytes.empty()) {
    bytes = screened.bytes.data();
    size = screened.bytes.size();
  }
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes, size))
    return tl::unexpected(pngError("corrupt PNG header", png.image));
  if (std::string error = checkDimensions("PNG", png.image.width, png.image.height); !error.empty())
    return tl::unexpected(error);
  // Every colour type, bit depth, palette and transparency chunk is brought to 8-bit B, G, R, A.
  png.image.format = PNG_FORMAT_BGRA;
  // 16-bit files without gamma information hold the same sRGB values as 8-bit ones, not linear light.
  png.image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  const int width = static_cast<int>(png.image.width), height = static_cast<int>(png.image.height);
  SurfacePtr surface = createClearedSurface(CAIRO_FORMAT_ARGB32, width, height);
  if (!surface) return tl::unexpected(std::string("out of memory decoding a PNG image"));
  uint8_t* pixels = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  if (!png_image_finish_read(&png.image, nullptr, pixels, stride, nullptr)) {
    const bool truncated =
        std::strstr(png.image.message, "Read Error") || std::strstr(png.image.message, "Not enough");
    return tl::unexpected(pngError(truncated ? "truncated PNG data" : "corrupt PNG data", png.image));
  }
  premultiplyBGRA(pixels, width, height, stride);
  cairo_surface_mark_dirty(surface.get());
  ImagePtr image = Image::fromSurface(surface.get());
  if (!image) return tl::unexpected(std::string("out of memory decoding a PNG image"));
  return image;
}

}  // namespace gfx::codecs

namespace gfx {

tl::expected<std::vector<uint8_t>, std::string> encodePNG(const Image& image) {
  SurfacePtr upright = createUprightSurface(image, CAIRO_FORMAT_ARGB32);
  if (!upright) return tl::unexpected(std::string("out of memory encoding a PNG image"));
  const int width = cairo_image_surface_get_width(upright.get());
  const int height = cairo_image_surface_get_height(upright.get());
  if (width <= 0 || height <= 0) return tl::unexpected(std::string("cannot encode an image without pixels"));
  const int stride = cairo_image_surface_get_stride(upright.get());
  uint8_t* pixels = cairo_image_surface_get_data(upright.get());
  unpremultiplyBGRA(pixels, width, height, stride);  // the surface is our own copy

  codecs::PngImage png;
  png.image.width = static_cast<png_uint_32>(width);
  png.image.height = static_cast<png_uint_32>(height);
  png.image.format = PNG_FORMAT_BGRA;
  // One pass into a buffer of the largest possible size, then trimmed.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png.image);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, pixels, stride, nullptr))
    return tl::unexpected(codecs::pngError("PNG encoding failed", png.image));
  bytes.resize(size);
  return bytes;
}

}  // namespace gfx
