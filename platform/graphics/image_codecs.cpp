#include "platform/graphics/image_codecs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/graphics/image_codecs_internal.h"

namespace gfx {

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

}  // namespace codecs

namespace {

bool startsWith(const uint8_t* bytes, size_t size, const char* signature, size_t length) {
  return size >= length && std::memcmp(bytes, signature, length) == 0;
}

}  // namespace

tl::expected<ImagePtr, std::string> decodeImage(const uint8_t* bytes, size_t size, int maxPixelEdge) {
  if (!bytes || size == 0) return tl::unexpected(std::string("no image data"));
  if (startsWith(bytes, size, "\xFF\xD8\xFF", 3)) return codecs::decodeJPEG(bytes, size, maxPixelEdge);
  if (startsWith(bytes, size, "\x89PNG\r\n\x1A\n", 8)) return codecs::decodePNG(bytes, size);
  return tl::unexpected(std::string("unknown image format (neither JPEG nor PNG)"));
}

tl::expected<ImagePtr, std::string> loadImageFile(const std::string& path, int maxPixelEdge) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return tl::unexpected(path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) return tl::unexpected(path + ": read error");
  auto image = decodeImage(bytes.data(), bytes.size(), maxPixelEdge);
  if (!image) return tl::unexpected(path + ": " + image.error());
  return image;
}

}  // namespace gfx
