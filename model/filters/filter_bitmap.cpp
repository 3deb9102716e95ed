#include "model/filters/filter_bitmap.h"

#include <new>

#include "platform/graphics/pixel_formats.h"

namespace quilt {

FilterBitmap FilterBitmap::make(int width, int height, double scale) {
  FilterBitmap b;
  if (width <= 0 || height <= 0) return b;
  b.width = width;
  b.height = height;
  b.bytesPerRow = width * 4;
  b.scale = scale > 0 ? scale : 1;
  b.pixels.resize(static_cast<size_t>(b.bytesPerRow) * height);
  for (size_t i = 0; i < b.pixels.size(); i += 4) storeWord(&b.pixels[i], kOpaqueBits);
  return b;
}

tl::expected<FilterBitmap, std::string> bitmapFromImage(const gfx::ImagePtr& image) {
  if (!image) return tl::unexpected(std::string("no image"));
  if (cairo_surface_status(image->surface()) != CAIRO_STATUS_SUCCESS) {
    return tl::unexpected(std::string("unusable image"));
  }
  if (image->pixelWidth() <= 0 || image->pixelHeight() <= 0)
    return tl::unexpected(std::string("empty image"));
  // The upright picture laid over opaque black: transparent parts get defined (black) pixels.
  gfx::PixelBuffer buffer;
  try {
    buffer = gfx::readPixels(*image, gfx::PixelFormat::RGBX);
  } catch (const std::bad_alloc&) {
    buffer = gfx::PixelBuffer{};
  }
  if (!buffer.isValid()) {
    return tl::unexpected(std::string("no memory for the pixels of a ") +
                          std::to_string(image->pixelWidth()) + "x" + std::to_string(image->pixelHeight()) +
                          " image");
  }
  FilterBitmap bitmap;
  bitmap.width = buffer.width;
  bitmap.height = buffer.height;
  bitmap.bytesPerRow = buffer.width * 4;
  bitmap.scale = image->scale();
  bitmap.pixels = std::move(buffer.bytes);
  return bitmap;
}

tl::expected<gfx::ImagePtr, std::string> imageFromBitmap(FilterBitmap&& bitmap) {
  FilterBitmap consumed = std::move(bitmap);
  gfx::PixelBuffer buffer{gfx::PixelFormat::RGBX, consumed.width, consumed.height,
                          std::move(consumed.pixels)};
  if (!buffer.isValid() || consumed.bytesPerRow != consumed.width * 4) {
    return tl::unexpected(std::string("bitmap without pixels"));
  }
  gfx::ImagePtr image = gfx::imageFromPixels(buffer, consumed.scale);
  if (!image) {
    return tl::unexpected(std::string("no memory for a ") + std::to_string(buffer.width) + "x" +
                          std::to_string(buffer.height) + " image");
  }
  return image;
}

}  // namespace quilt
