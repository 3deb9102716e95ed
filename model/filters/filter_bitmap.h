// The in-memory bitmap the photo filters work on, and its conversions from and to images.
//
// A FilterBitmap holds the upright picture as 32-bit pixels, row 0 at the top, rows packed without
// padding. Each pixel is one word in the layout of the images it comes from and goes back to: B in bits
// 0-7, G in bits 8-15, R in bits 16-23 and an unused byte in bits 24-31 that every filter sets to 255 (in
// memory B, G, R, X on this little-endian platform). Sharing the images' layout makes the way back to
// an image free: the bitmap's pixels become the image's. Colour words written into pixels (posterize
// stops, tint colours) use the same layout.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

#include "platform/core/large_block.h"
#include "platform/graphics/image.h"

namespace quilt {

static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian platform");

using ColorWord = uint32_t;

constexpr ColorWord kOpaqueBits = 0xFF000000u;

// Where each channel lies among the four bytes of a pixel in memory.
constexpr int kBlueByte = 0;
constexpr int kGreenByte = 1;
constexpr int kRedByte = 2;
constexpr int kUnusedByte = 3;
// In a mask of the 64 bytes of 16 pixels (bit i: byte i), byte 0 of every pixel; shifted left by k,
// byte k of every pixel.
constexpr uint64_t kPixelByte0 = 0x1111111111111111ull;

constexpr ColorWord colorWord(int red, int green, int blue) {
  return kOpaqueBits | (static_cast<ColorWord>(red & 0xFF) << (8 * kRedByte)) |
         (static_cast<ColorWord>(green & 0xFF) << (8 * kGreenByte)) |
         (static_cast<ColorWord>(blue & 0xFF) << (8 * kBlueByte));
}
constexpr int redOf(ColorWord w) {
  return static_cast<int>((w >> (8 * kRedByte)) & 0xFF);
}
constexpr int greenOf(ColorWord w) {
  return static_cast<int>((w >> (8 * kGreenByte)) & 0xFF);
}
constexpr int blueOf(ColorWord w) {
  return static_cast<int>((w >> (8 * kBlueByte)) & 0xFF);
}

// Brightness 0-255 with 16.16 fixed-point weights that sum to 65536.
constexpr int luma(int red, int green, int blue) {
  return (19595 * red + 38470 * green + 7471 * blue) >> 16;
}
constexpr int luma(ColorWord w) {
  return luma(redOf(w), greenOf(w), blueOf(w));
}

inline ColorWord loadWord(const uint8_t* bytes) {
  ColorWord w;
  std::memcpy(&w, bytes, sizeof w);
  return w;
}
inline void storeWord(uint8_t* bytes, ColorWord w) {
  std::memcpy(bytes, &w, sizeof w);
}

// Pixel storage whose new bytes are left uninitialised, since a bitmap that is about to be written whole
// need not be cleared first, and whose start is aligned for 64-byte stores. It is reusable memory
// (platform/core/large_block.h): a filter's output is made afresh for every effect a cell tries.
template <typename T>
struct PixelAllocator {
  using value_type = T;
  static constexpr size_t kAlignment = 64;

  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}

  T* allocate(size_t n) { return static_cast<T*>(core::allocateReusable(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, size_t) noexcept { core::freeReusable(p, kAlignment); }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    std::construct_at(p, std::forward<Args>(args)...);
  }
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};
using PixelStorage = std::vector<uint8_t, PixelAllocator<uint8_t>>;

// Pixels in the bitmap layout to be read, rows packed without padding: a bitmap's own, or those of a
// photo stored in the same layout (see viewOfImage).
struct PixelView {
  const uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;

  size_t pixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  size_t bytesPerRow() const { return static_cast<size_t>(width) * 4; }
};

struct FilterBitmap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerRow = 0;  // always width * 4
  // Pixels per point of the photo the bitmap was made from; the filtered image keeps it.
  double scale = 1;
  PixelStorage pixels;  // height * bytesPerRow bytes

  // An opaque black bitmap of the given size (empty when either side is not positive).
  static FilterBitmap make(int width, int height, double scale = 1);
  size_t pixelCount() const { return pixels.size() / 4; }
  PixelView view() const { return {pixels.data(), width, height}; }
  ColorWord pixel(int x, int y) const { return loadWord(&pixels[offset(x, y)]); }
  void setPixel(int x, int y, ColorWord w) { storeWord(&pixels[offset(x, y)], w); }

 private:
  size_t offset(int x, int y) const {
    return static_cast<size_t>(y) * bytesPerRow + static_cast<size_t>(x) * 4;
  }
};

// A bitmap of the given size whose pixels are left unset, for a pass that writes every one. An error
// when either side is not positive or the pixels cannot be held.
tl::expected<FilterBitmap, std::string> unfilledBitmap(int width, int height, double scale);

// Copies the photo upright (its orientation applied) into a new bitmap of its upright pixel size.
// Transparent parts come out as if laid over opaque black. An empty or missing photo, or one whose
// pixels cannot be held, gives an error.
tl::expected<FilterBitmap, std::string> bitmapFromImage(const gfx::ImagePtr& image);

// The photo's pixels as they are stored, when a pass can read them as a bitmap's: upright, 32 bits per
// pixel (ARGB32 or RGB24) and rows without padding. Premultiplied colour is the picture laid over black,
// and passes never read the unused byte, so no conversion is needed. None for other photos, which
// bitmapFromImage copies instead. The view lives as long as the photo.
std::optional<PixelView> viewOfImage(const gfx::Image& image);

// An opaque, upright image of the bitmap's pixels at the bitmap's scale. The bitmap is consumed: the
// image takes its pixels over without copying them.
tl::expected<gfx::ImagePtr, std::string> imageFromBitmap(FilterBitmap&& bitmap);

}  // namespace quilt
