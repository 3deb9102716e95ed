/*
 * Builds the bitmaps the photo filters work on and moves pixels between them and cairo image
 * surfaces. make and unfilledBitmap size a buffer of width * 4 bytes per row. bitmapFromImage
 * copies a photo upright into an unfilled bitmap, while viewOfImage lets a pass read a surface
 * directly when its layout already matches. imageFromBitmap hands a bitmap's storage to a new
 * RGB24 surface, which frees that storage through its user data when the surface is destroyed.
 */
#include "model/filters/filter_bitmap.h"

#include <new>

#include "platform/graphics/pixel_formats.h"

namespace quilt {

namespace {

// The key under which an image's surface holds the bitmap pixels it was made from.
const cairo_user_data_key_t kPixelStorageKey{};

// Destroy callback that cairo calls with the storage pointer once the surface goes; it deletes the
// vector whose ownership imageFromBitmap released.
void freePixelStorage(void* storage) {
  delete static_cast<PixelStorage*>(storage);
}

}  // namespace

FilterBitmap FilterBitmap::make(int width, int height, double scale) {
  FilterBitmap b;
  if (width <= 0 || height <= 0) return b;
  b.width = width;
  b.height = height;
  b.bytesPerRow = width * 4;
  // A scale that is zero or negative becomes 1.
  b.scale = scale > 0 ? scale : 1;
  b.pixels.resize(static_cast<size_t>(b.bytesPerRow) * height);
  // The allocator leaves new bytes unset, so every word is written with only the unused byte at
  // 255: opaque black.
  for (size_t i = 0; i < b.pixels.size(); i += 4) storeWord(&b.pixels[i], kOpaqueBits);
  return b;
}

tl::expected<FilterBitmap, std::string> unfilledBitmap(int width, int height, double scale) {
  if (width <= 0 || height <= 0) return tl::unexpected(std::string("empty image"));
  FilterBitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.bytesPerRow = width * 4;
  bitmap.scale = scale > 0 ? scale : 1;
  // An allocation that throws std::bad_alloc becomes an error naming the size, so a huge photo
  // fails this call instead of the program.
  try {
    bitmap.pixels.resize(static_cast<size_t>(bitmap.bytesPerRow) * height);
  } catch (const std::bad_alloc&) {
    return tl::unexpected(std::string("no memory for the pixels of a ") + std::to_string(width) + "x" +
                          std::to_string(height) + " image");
  }
  return bitmap;
}

tl::expected<FilterBitmap, std::string> bitmapFromImage(const gfx::ImagePtr& image) {
  if (!image) return tl::unexpected(std::string("no image"));
  if (cairo_surface_status(image->surface()) != CAIRO_STATUS_SUCCESS) {
    return tl::unexpected(std::string("unusable image"));
  }
  if (image->pixelWidth() <= 0 || image->pixelHeight() <= 0)
    return tl::unexpected(std::string("empty image"));
  // Enum values 5 and above swap the sides: a 4000x3000 photo becomes a 3000x4000 bitmap.
  const bool swaps = static_cast<int>(image->orientation()) >= 5;
  auto bitmap = unfilledBitmap(swaps ? image->pixelHeight() : image->pixelWidth(),
                               swaps ? image->pixelWidth() : image->pixelHeight(), image->scale());
  if (!bitmap) return bitmap;
  // The upright picture laid over opaque black: transparent parts get defined (black) pixels.
  if (!gfx::copyUprightOpaquePixels(*image, bitmap->pixels.data()))
    return tl::unexpected(std::string("image of an unknown pixel format"));
  return bitmap;
}

std::optional<PixelView> viewOfImage(const gfx::Image& image) {
  cairo_surface_t* surface = image.surface();
  // Only upright surfaces can be read in place; any other orientation needs the copy that
  // bitmapFromImage makes.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || image.orientation() != gfx::Orientation::Up)
    return std::nullopt;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  const int width = image.pixelWidth(), height = image.pixelHeight();
  const uint8_t* data = cairo_image_surface_get_data(surface);
  // A stride other than width * 4 would mean padded rows, which PixelView cannot describe.
  if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) || !data || width <= 0 || height <= 0 ||
      cairo_image_surface_get_stride(surface) != width * 4)
    return std::nullopt;
  return PixelView{data, width, height};
}

tl::expected<gfx::ImagePtr, std::string> imageFromBitmap(FilterBitmap&& bitmap) {
  FilterBitmap consumed = std::move(bitmap);
  const int width = consumed.width, height = consumed.height;
  // The surface is laid directly over the vector with bytesPerRow as its stride, so that stride
  // must be one cairo accepts for RGB24.
  if (width <= 0 || height <= 0 || consumed.bytesPerRow != width * 4 ||
      consumed.pixels.size() != static_cast<size_t>(consumed.bytesPerRow) * height ||
      cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width) != consumed.bytesPerRow) {
    return tl::unexpected(std::string("bitmap without pixels"));
  }
  const std::string noMemory =
      "no memory for a " + std::to_string(width) + "x" + std::to_string(height) + " image";
  // The image takes the pixels over as they are: the layouts agree, and RGB24 ignores the unused byte,
  // so the picture is opaque whatever that byte holds.
  auto storage = std::make_unique<PixelStorage>(std::move(consumed.pixels));
  cairo_surface_t* surface = cairo_image_surface_create_for_data(storage->data(), CAIRO_FORMAT_RGB24, width,
                                                                 height, consumed.bytesPerRow);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kPixelStorageKey, storage.get(), freePixelStorage) !=
          CAIRO_STATUS_SUCCESS) {
    // The surface points into storage, so it is destroyed before storage's unique_ptr frees the
    // pixels on return.
    cairo_surface_destroy(surface);
    return tl::unexpected(noMemory);
  }
  // Ownership passes only after the user data is attached, so the pixels always have exactly one
  // owner.
  storage.release();  // the surface frees it with itself
  gfx::ImagePtr image = gfx::Image::fromSurface(surface, consumed.scale);
  // Drops the reference that surface creation gave; the pixels live as long as any remaining
  // reference to the surface.
  cairo_surface_destroy(surface);
  if (!image) return tl::unexpected(noMemory);
  return image;
}

}  // namespace quilt
