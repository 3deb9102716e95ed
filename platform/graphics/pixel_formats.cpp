/*
 * Copies an image's pixels into upright surfaces and tightly packed buffers, and converts between
 * cairo's native B, G, R, A words and R, G, B, A byte layouts. uprightPlacement maps stored pixels
 * to upright ones. walkFor inverts that map, so copyTurned can walk the upright output in order
 * and fetch each source pixel. Read and Write policy types, picked through copyFrom, do the
 * per-format conversion. readPixels builds on createUprightSurface and then reorders channels,
 * while imageFromPixels and uprightReadBackPixels go the other way. Surfaces are flushed before
 * their data is written directly and marked dirty afterwards.
 */
#include "platform/graphics/pixel_formats.h"

#include <algorithm>
#include <cstring>

#include "platform/core/large_block.h"

namespace gfx {

namespace {

// Where the source pixel of upright pixel (X, Y) lies: x = x0 + X * xdx + Y * xdy, y = y0 + X * ydx + Y *
// ydy.
struct Walk {
  // The field order differs from UprightPlacement: here ydx is the source y step per upright x,
  // and xdy is the source x step per upright y.
  int x0, y0, xdx, ydx, xdy, ydy;
};

// The placement turned round: its matrix is a signed permutation, so the inverse is the transpose.
Walk walkFor(Orientation orientation, int w, int h) {
  const UprightPlacement p = uprightPlacement(orientation, w, h);
  // The offset is minus the transposed matrix times (x0, y0). For Right with w 4 and h 3, the
  // placement is X = 2 - y, Y = x, and the walk gets x0 0, y0 2, xdx 0, ydx -1, xdy 1, ydy 0, so
  // upright (2, 0) reads stored (0, 0).
  return {-(p.xdx * p.x0 + p.ydx * p.y0), -(p.xdy * p.x0 + p.ydy * p.y0), p.xdx, p.xdy, p.ydx, p.ydy};
}

// Pixels as 32-bit premultiplied ARGB values, whatever the surface format.
struct ReadARGB32 {
  // A native-endian word, as cairo stores ARGB32, so alpha is the top byte; memcpy reads it
  // whatever the row's alignment.
  static uint32_t at(const uint8_t* row, int x) {
    uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
  }
};
struct ReadRGB24 {
  // RGB24 leaves the top byte unused, so alpha is forced to 255.
  static uint32_t at(const uint8_t* row, int x) { return ReadARGB32::at(row, x) | 0xFF000000u; }
};
struct ReadA8 {
  // Only alpha fills the word and the colour bytes are zero, so a colour output becomes black with
  // that alpha.
  static uint32_t at(const uint8_t* row, int x) { return static_cast<uint32_t>(row[x]) << 24; }
};
struct WriteARGB32 {
  static void at(uint8_t* row, int x, uint32_t v) { std::memcpy(row + 4 * x, &v, 4); }
};
struct WriteA8 {
  // Keeps the alpha byte and drops the colour.
  static void at(uint8_t* row, int x, uint32_t v) { row[x] = static_cast<uint8_t>(v >> 24); }
};
// Premultiplied colour is the picture composited on black: the colour bytes stay, alpha becomes 255.
struct WriteOpaque {
  static void at(uint8_t* row, int x, uint32_t v) { WriteARGB32::at(row, x, v | 0xFF000000u); }
};

// Copies in square tiles so that the turned cases still read memory in cache-sized pieces.
template <typename Read, typename Write>
void copyTurned(const uint8_t* src, int srcStride, const Walk& walk, uint8_t* dst, int dstStride, int width,
                int height) {
  // This is the walk of Up, which needs neither tiling nor the per-pixel row step.
  if (walk.x0 == 0 && walk.y0 == 0 && walk.xdx == 1 && walk.ydx == 0 && walk.xdy == 0 && walk.ydy == 1) {
    // Upright already: row after row, a loop the compiler can widen.
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = src + static_cast<ptrdiff_t>(y) * srcStride;
      uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dstStride;
      for (int x = 0; x < width; ++x) Write::at(out, x, Read::at(in, x));
    }
    return;
  }
  constexpr int kTile = 64;
  // One step right in the upright picture moves the source by ydx rows. In the turned cases xdx is
  // 0, so this step alone carries the walk.
  const ptrdiff_t stepX = walk.ydx * static_cast<ptrdiff_t>(srcStride);
  for (int ty = 0; ty < height; ty += kTile) {
    const int yEnd = std::min(height, ty + kTile);
    for (int tx = 0; tx < width; tx += kTile) {
      const int xEnd = std::min(width, tx + kTile);
      for (int y = ty; y < yEnd; ++y) {
        uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dstStride;
        // Source position of upright (tx, y); the inner loop then advances it one upright x at a
        // time.
        int sx = walk.x0 + tx * walk.xdx + y * walk.xdy;
        const uint8_t* srcRow =
            src + static_cast<ptrdiff_t>(walk.y0 + tx * walk.ydx + y * walk.ydy) * srcStride;
        for (int x = tx; x < xEnd; ++x) {
          Write::at(out, x, Read::at(srcRow, sx));
          sx += walk.xdx;
          srcRow += stepX;
        }
      }
    }
  }
}

template <typename Write>
bool copyFrom(cairo_format_t srcFormat, const uint8_t* src, int srcStride, const Walk& walk, uint8_t* dst,
              int dstStride, int width, int height) {
  // Any other source format writes nothing and reports false.
  switch (srcFormat) {
    case CAIRO_FORMAT_ARGB32:
      copyTurned<ReadARGB32, Write>(src, srcStride, walk, dst, dstStride, width, height);
      return true;
    case CAIRO_FORMAT_RGB24:
      copyTurned<ReadRGB24, Write>(src, srcStride, walk, dst, dstStride, width, height);
      return true;
    case CAIRO_FORMAT_A8:
      copyTurned<ReadA8, Write>(src, srcStride, walk, dst, dstStride, width, height);
      return true;
    default:
      return false;
  }
}

}  // namespace

UprightPlacement uprightPlacement(Orientation orientation, int w, int h) {
  // The turned cases (Right, Left and their mirrors) swap the axes, so their X offsets use h and
  // their Y offsets use w.
  switch (orientation) {
    case Orientation::Up:
      return {0, 0, 1, 0, 0, 1};
    case Orientation::UpMirrored:
      return {w - 1, 0, -1, 0, 0, 1};
    case Orientation::Down:
      return {w - 1, h - 1, -1, 0, 0, -1};
    case Orientation::DownMirrored:
      return {0, h - 1, 1, 0, 0, -1};
    case Orientation::LeftMirrored:
      return {0, 0, 0, 1, 1, 0};
    case Orientation::Right:
      return {h - 1, 0, 0, -1, 1, 0};
    case Orientation::RightMirrored:
      return {h - 1, w - 1, 0, -1, -1, 0};
    case Orientation::Left:
      return {0, w - 1, 0, 1, -1, 0};
  }
  // Reached only for a value outside the listed cases, which is then treated as Up.
  return {0, 0, 1, 0, 0, 1};
}

SurfacePtr createClearedSurface(cairo_format_t format, int width, int height) {
  // Negative for an unsupported format or width; bytes is then 0, and the small path lets cairo
  // report the error through the status check.
  const int stride = cairo_format_stride_for_width(format, width);
  const size_t bytes =
      stride > 0 && height > 0 ? static_cast<size_t>(stride) * static_cast<size_t>(height) : 0;
  SurfacePtr surface;
  // Smaller surfaces use cairo's own allocation.
  if (bytes < core::kLargePageBytes) {
    surface.reset(cairo_image_surface_create(format, width, height));
  } else {
    // Only the key's address matters to cairo.
    static const cairo_user_data_key_t kBlockKey{};
    auto block = std::make_unique<core::LargeBlock>(core::LargeBlock::allocate(bytes));
    if (block->empty()) return nullptr;
    surface.reset(cairo_image_surface_create_for_data(block->data(), format, width, height, stride));
    // The surface frees the block when it goes; a surface cairo could not make refuses the data and
    // the block is freed here.
    if (cairo_surface_set_user_data(surface.get(), &kBlockKey, block.get(), [](void* owned) {
          delete static_cast<core::LargeBlock*>(owned);
        }) != CAIRO_STATUS_SUCCESS)
      return nullptr;
    // The surface's destroy callback owns the block now, which is why it is released only after
    // the set call succeeded.
    block.release();
  }
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Flushed before callers write into the data directly.
  cairo_surface_flush(surface.get());
  return surface;
}

SurfacePtr createUprightSurface(const Image& image, cairo_format_t format) {
  // Only these two output formats have Write policies used below.
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_A8) return nullptr;
  cairo_surface_t* source = image.surface();
  const int w = image.pixelWidth(), h = image.pixelHeight();
  const bool swaps = swapsWidthAndHeight(image.orientation());
  // A turned orientation gives an upright picture h wide and w high.
  const int width = swaps ? h : w, height = swaps ? w : h;
  SurfacePtr out(cairo_image_surface_create(format, width, height));
  if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(out.get());
  const uint8_t* src = cairo_image_surface_get_data(source);
  uint8_t* dst = cairo_image_surface_get_data(out.get());
  // A missing data pointer is accepted only for an empty picture, which is returned as it is;
  // anything else gives null.
  if (!src || !dst) return width > 0 && height > 0 ? nullptr : std::move(out);
  const int srcStride = cairo_image_surface_get_stride(source),
            dstStride = cairo_image_surface_get_stride(out.get());
  const Walk walk = walkFor(image.orientation(), w, h);
  const cairo_format_t srcFormat = cairo_image_surface_get_format(source);
  const bool copied =
      format == CAIRO_FORMAT_ARGB32
          ? copyFrom<WriteARGB32>(srcFormat, src, srcStride, walk, dst, dstStride, width, height)
          : copyFrom<WriteA8>(srcFormat, src, srcStride, walk, dst, dstStride, width, height);
  if (!copied) return nullptr;
  // Tells cairo that its pixels were changed through the data pointer.
  cairo_surface_mark_dirty(out.get());
  return out;
}

bool copyUprightOpaquePixels(const Image& image, uint8_t* destination) {
  cairo_surface_t* source = image.surface();
  const int w = image.pixelWidth(), h = image.pixelHeight();
  const bool swaps = static_cast<int>(image.orientation()) >= 5;
  const int width = swaps ? h : w, height = swaps ? w : h;
  const uint8_t* src = cairo_image_surface_get_data(source);
  if (!src) return false;
  // The destination must hold upright width * height * 4 bytes, and the stride passed is that
  // packed row width.
  return copyFrom<WriteOpaque>(cairo_image_surface_get_format(source), src,
                               cairo_image_surface_get_stride(source), walkFor(image.orientation(), w, h),
                               destination, width * 4, width, height);
}

PixelBuffer readPixels(const Image& image, PixelFormat format) {
  PixelBuffer result;
  result.format = format;
  SurfacePtr upright =
      createUprightSurface(image, format == PixelFormat::Alpha8 ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32);
  if (!upright) return result;
  const int width = cairo_image_surface_get_width(upright.get()),
            height = cairo_image_surface_get_height(upright.get());
  const int stride = cairo_image_surface_get_stride(upright.get());
  const uint8_t* data = cairo_image_surface_get_data(upright.get());
  result.width = width;
  result.height = height;
  // Rows are packed here, but the cairo stride may be wider, so the copy goes row by row.
  result.bytes.resize(result.rowBytes() * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = data + static_cast<ptrdiff_t>(y) * stride;
    uint8_t* out = result.bytes.data() + result.rowBytes() * y;
    if (format == PixelFormat::Alpha8) {
      std::memcpy(out, in, width);
      continue;
    }
    for (int x = 0; x < width; ++x, in += 4, out += 4) {  // B, G, R, A in memory
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      // Premultiplied colour over black equals itself, so RGBX keeps the colour bytes and only
      // sets X.
      out[3] = format == PixelFormat::RGBX ? 255 : in[3];
    }
  }
  return result;
}

namespace {

// One premultiplied R, G, B, A pixel as B, G, R, A, colour at most alpha; in and out may be the same.
inline void premultipliedRGBAToBGRA(const uint8_t* in, uint8_t* out, bool opaque) {
  // Opaque pixels take alpha 255, whatever the fourth byte holds.
  const uint8_t a = opaque ? 255 : in[3];
  // Clamping keeps colour at most alpha, so R 200 with alpha 100 is stored as 100. All reads
  // finish before any write, which lets in and out be the same pixel.
  const uint8_t r = std::min(in[0], a), g = std::min(in[1], a), b = std::min(in[2], a);
  out[0] = b;
  out[1] = g;
  out[2] = r;
  out[3] = a;
}

}  // namespace

void uprightReadBackPixels(uint8_t* pixels, int width, int height, int stride) {
  // Rows y and height-1-y change places, each converted as it goes: one pass over the pixels.
  for (int top = 0, bottom = height - 1; top <= bottom; ++top, --bottom) {
    auto* upper = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(top) * stride);
    auto* lower = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(bottom) * stride);
    for (int x = 0; x < width; ++x) {
      // Both pixels are copied before either is overwritten, so the swap needs no spare row.
      const uint32_t upperPixel = upper[x], lowerPixel = lower[x];
      premultipliedRGBAToBGRA(reinterpret_cast<const uint8_t*>(&lowerPixel),
                              reinterpret_cast<uint8_t*>(upper + x), false);
      // On the middle row the pixel was already converted in place, and a second pass would swap R
      // and B back.
      if (top != bottom)
        premultipliedRGBAToBGRA(reinterpret_cast<const uint8_t*>(&upperPixel),
                                reinterpret_cast<uint8_t*>(lower + x), false);
    }
  }
}

ImagePtr imageFromPixels(const PixelBuffer& pixels, double scale, RowOrder order) {
  // isValid also checks that bytes holds exactly width * height packed pixels.
  if (!pixels.isValid()) return nullptr;
  const bool alphaOnly = pixels.format == PixelFormat::Alpha8;
  SurfacePtr surface(cairo_image_surface_create(alphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32,
                                                pixels.width, pixels.height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  uint8_t* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < pixels.height; ++y) {
    // For BottomUp, upright row 0 comes from the buffer's last row.
    const int row = order == RowOrder::TopDown ? y : pixels.height - 1 - y;
    const uint8_t* in = pixels.bytes.data() + pixels.rowBytes() * row;
    uint8_t* out = data + static_cast<ptrdiff_t>(y) * stride;
    if (alphaOnly) {
      std::memcpy(out, in, pixels.width);
      continue;
    }
    const bool opaque = pixels.format == PixelFormat::RGBX;
    // RGBX ignores the buffer's X byte and writes alpha 255.
    for (int x = 0; x < pixels.width; ++x, in += 4, out += 4) premultipliedRGBAToBGRA(in, out, opaque);
  }
  cairo_surface_mark_dirty(surface.get());
  return Image::fromSurface(surface.get(), scale);
}

void premultiplyBGRA(uint8_t* pixels, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    uint8_t* p = pixels + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x, p += 4) {
      const unsigned a = p[3];
      // Opaque pixels are unchanged by premultiplying.
      if (a == 255) continue;
      // Rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * a + 127) / 255);
    }
  }
}

void unpremultiplyBGRA(uint8_t* pixels, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    uint8_t* p = pixels + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x, p += 4) {
      const unsigned a = p[3];
      // At alpha 255 the stored colour is already straight.
      if (a == 255) continue;
      // Transparent pixels carry no colour and become 0, and the min caps colour that exceeded
      // alpha. Colour 100 at alpha 128 gives (25500 + 64) / 128 = 199.
      for (int c = 0; c < 3; ++c)
        p[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (p[c] * 255 + a / 2) / a));
    }
  }
}

}  // namespace gfx
