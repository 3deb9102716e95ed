#include "shell/album_images.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "foundation/ui/rect_arithmetic.h"
#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"

namespace quilt {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kHeaderBytes = 24;  // signature, IHDR length and type, width, height

uint32_t bigEndian(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace

std::optional<gfx::Size> pngPixelSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<uint8_t, kHeaderBytes> header{};
  if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  if (!std::equal(kPngSignature.begin(), kPngSignature.end(), header.begin())) return std::nullopt;
  if (std::memcmp(header.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const uint32_t width = bigEndian(header.data() + 16), height = bigEndian(header.data() + 20);
  // The format allows up to 2^31 - 1 on a side.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return gfx::Size{static_cast<double>(width), static_cast<double>(height)};
}

gfx::ImagePtr loadAlbumImage(const std::string& path, int maxEdge) {
  const auto size = pngPixelSize(path);
  if (!size) {
    core::log("gallery: %s is not a PNG picture", path.c_str());
    return nullptr;
  }
  if (size->width > maxEdge || size->height > maxEdge) {
    core::log("gallery: %s is too large (%.0f x %.0f)", path.c_str(), size->width, size->height);
    return nullptr;
  }
  auto image = gfx::loadImageFile(path);
  if (!image) {
    core::log("gallery: %s", image.error().c_str());
    return nullptr;
  }
  return *image;
}

gfx::Rect albumFittedFrame(const std::optional<gfx::Size>& pixelSize, double boxSide, double x, double y) {
  gfx::Rect frame{0, 0, boxSide, boxSide};
  if (pixelSize) {
    frame = gfx::Rect{0, 0, pixelSize->width, pixelSize->height};
    aspectFitRect(frame, gfx::Rect{0, 0, boxSide, boxSide});
    gfx::Point origin = frame.origin;
    ceilPoint(origin);
    gfx::Size size = frame.size;
    size.width = std::ceil(size.width);
    size.height = std::ceil(size.height);
    frame = gfx::Rect{origin, size};
  }
  frame.origin.x += x;
  frame.origin.y += y;
  return frame;
}

}  // namespace quilt
