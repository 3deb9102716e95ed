#include "platform/graphics/image_codecs.h"
#include "platform/graphics/png_header.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/files.h"
#include "platform/graphics/image_codecs_internal.h"
#include "platform/graphics/image_reduction.h"
#include "platform/graphics/pixel_formats.h"

namespace gfx {

std::optional<PixelSize> pngHeaderSize(const uint8_t* bytes, size_t size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the IHDR chunk's length and type, then width and height.
  if (size < 24 || !std::equal(kSignature, kSignature + 8, bytes)) return std::nullopt;
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
  auto be32 = [&](size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
  };
  return PixelSize{be32(16), be32(20)};
}

namespace codecs {

std::string checkDimensions(const char* kind, int64_t width, int64_t height) {
  char message[200];
  if (width <= 0 || height <= 0) {
    std::snprintf(message, sizeof message, "%s image has no pixels (%lld x %lld)", kind,
                  static_cast<long long>(width), static_cast<long long>(height));
    return message;
  }
  if (width > kMaxDecodeEdge || height > kMaxDecodeEdge || width * height > kMaxDecodePixels) {
    std::snprintf(
        message, sizeof message,
        "%s image is too large to decode (%lld x %lld pixels; the limit is %d pixels per edge and %lld "
        "pixels in all)",
        kind, static_cast<long long>(width), static_cast<long long>(height), kMaxDecodeEdge,
        static_cast<long long>(kMaxDecodePixels));
    return message;
  }
  return {};
}

PixelSize fittedSize(int width, int height, int maxWidth, int maxHeight) {
  if (width <= maxWidth && height <= maxHeight) return {width, height};
  const double factor =
      std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
  return {std::clamp(static_cast<int>(std::lround(width * factor)), 1, maxWidth),
          std::clamp(static_cast<int>(std::lround(height * factor)), 1, maxHeight)};
}

}  // namespace codecs

namespace {

enum class Format { Unknown, JPEG, PNG };

Format formatOf(const uint8_t* bytes, size_t size) {
  auto startsWith = [&](const char* signature, size_t length) {
    return size >= length && std::memcmp(bytes, signature, length) == 0;
  };
  if (startsWith("\xFF\xD8\xFF", 3)) return Format::JPEG;
  if (startsWith("\x89PNG\r\n\x1A\n", 8)) return Format::PNG;
  return Format::Unknown;
}

tl::expected<ImagePtr, std::string> unknownFormat(const uint8_t* bytes, size_t size) {
  if (!bytes || size == 0) return tl::unexpected(std::string("no image data"));
  return tl::unexpected(std::string("unknown image format (neither JPEG nor PNG)"));
}

// A decoded upright picture fitted into the box with the box filter (PNG files, decoded at full size).
tl::expected<ImagePtr, std::string> fitDecoded(const ImagePtr& image, int maxPixelWidth, int maxPixelHeight,
                                               double scale) {
  const int width = image->pixelWidth(), height = image->pixelHeight();
  const codecs::PixelSize fitted = codecs::fittedSize(width, height, maxPixelWidth, maxPixelHeight);
  if (fitted.width == width && fitted.height == height) return Image::fromSurface(image->surface(), scale);
  SurfacePtr surface = createClearedSurface(CAIRO_FORMAT_ARGB32, fitted.width, fitted.height);
  if (!surface) return tl::unexpected(std::string("out of memory reducing an image"));
  BoxReducer reducer(width, height, fitted.width, fitted.height, Orientation::Up,
                     cairo_image_surface_get_data(surface.get()),
                     cairo_image_surface_get_stride(surface.get()));
  const uint8_t* pixels = cairo_image_surface_get_data(image->surface());
  const int stride = cairo_image_surface_get_stride(image->surface());
  for (int y = 0; y < height; ++y) reducer.addRow(pixels + static_cast<ptrdiff_t>(y) * stride);
  cairo_surface_mark_dirty(surface.get());
  ImagePtr reduced = Image::fromSurface(surface.get(), scale);
  if (!reduced) return tl::unexpected(std::string("out of memory reducing an image"));
  return reduced;
}

template <typename Decode>
tl::expected<ImagePtr, std::string> loadFile(const std::string& path, Decode decode) {
  auto bytes = core::readLargeFile(path);
  if (!bytes) return tl::unexpected(bytes.error());
  auto image = decode(bytes->data(), bytes->size());
  if (!image) return tl::unexpected(path + ": " + image.error());
  return image;
}

}  // namespace

tl::expected<ImagePtr, std::string> decodeImage(const uint8_t* bytes, size_t size, int maxPixelEdge) {
  return decodeImage(bytes, size, DecodeSize{0, 0, std::max(0, maxPixelEdge)});
}

tl::expected<ImagePtr, std::string> decodeImage(const uint8_t* bytes, size_t size, const DecodeSize& keep) {
  switch (formatOf(bytes, size)) {
    case Format::JPEG:
      return codecs::decodeJPEG(bytes, size, keep);
    case Format::PNG:
      return codecs::decodePNG(bytes, size);
    case Format::Unknown:
      break;
  }
  return unknownFormat(bytes, size);
}

tl::expected<ImagePtr, std::string> decodeImageFitted(const uint8_t* bytes, size_t size, int maxPixelWidth,
                                                      int maxPixelHeight, double scale) {
  if (maxPixelWidth <= 0 || maxPixelHeight <= 0)
    return tl::unexpected(std::string("no room to fit the image into"));
  switch (formatOf(bytes, size)) {
    case Format::JPEG:
      return codecs::decodeJPEGFitted(bytes, size, maxPixelWidth, maxPixelHeight, scale);
    case Format::PNG: {
      auto image = codecs::decodePNG(bytes, size);
      if (!image) return image;
      return fitDecoded(*image, maxPixelWidth, maxPixelHeight, scale);
    }
    case Format::Unknown:
      break;
  }
  return unknownFormat(bytes, size);
}

tl::expected<ImagePtr, std::string> loadImageFile(const std::string& path, int maxPixelEdge) {
  return loadImageFile(path, DecodeSize{0, 0, std::max(0, maxPixelEdge)});
}

tl::expected<ImagePtr, std::string> loadImageFile(const std::string& path, const DecodeSize& keep) {
  return loadFile(path, [&](const uint8_t* bytes, size_t size) { return decodeImage(bytes, size, keep); });
}

tl::expected<ImagePtr, std::string> loadImageFileFitted(const std::string& path, int maxPixelWidth,
                                                        int maxPixelHeight, double scale) {
  return loadFile(path, [&](const uint8_t* bytes, size_t size) {
    return decodeImageFitted(bytes, size, maxPixelWidth, maxPixelHeight, scale);
  });
}

}  // namespace gfx
