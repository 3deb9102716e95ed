// JPEG through TurboJPEG: DCT-scaled decoding, CMYK files, EXIF orientation, encoding with a quality.
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_codecs_internal.h"
#include "platform/graphics/pixel_formats.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "cairo ARGB32 pixels are read as B, G, R, A bytes");

namespace gfx::codecs {

namespace {

struct TurboHandle {
  tjhandle handle;
  explicit TurboHandle(tjhandle h) : handle(h) {}
  ~TurboHandle() {
    if (handle) tjDestroy(handle);
  }
  TurboHandle(const TurboHandle&) = delete;
  TurboHandle& operator=(const TurboHandle&) = delete;
};

// The smallest downscaling factor whose longer edge is still at least maxPixelEdge (1/1 when none is).
tjscalingfactor pickScalingFactor(int width, int height, int maxPixelEdge) {
  tjscalingfactor best{1, 1};
  if (maxPixelEdge <= 0) return best;
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  const int edge = std::max(width, height);
  for (int i = 0; factors && i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num >= f.denom) continue;  // never enlarge
    if (TJSCALED(edge, f) < maxPixelEdge) continue;
    if (static_cast<double>(f.num) / f.denom < static_cast<double>(best.num) / best.denom) best = f;
  }
  return best;
}

// libjpeg reports damage it can step over as warnings. Those that only mean odd but harmless bytes are
// accepted; truncation and damaged image data are refused.
bool isHarmlessWarning(const char* message) {
  static const char* const harmless[] = {"extraneous bytes", "JFIF revision", "ICC", "Adobe",
                                         "too much data"};
  for (const char* h : harmless)
    if (std::strstr(message, h)) return true;
  return false;
}

std::string describeFailure(tjhandle handle) {
  const char* message = tjGetErrorStr2(handle);
  if (!message) message = "unknown error";
  if (std::strstr(message, "Premature end")) return std::string("truncated JPEG data (") + message + ")";
  return std::string("corrupt JPEG data (") + message + ")";
}

// Adobe applications store CMYK inverted (0 is full ink), which is what almost every CMYK JPEG holds.
void convertInvertedCMYK(const uint8_t* cmyk, int width, int height, uint8_t* argb, int stride) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = cmyk + static_cast<size_t>(y) * width * 4;
    uint8_t* out = argb + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
      const int k = in[3];
      out[0] = static_cast<uint8_t>((in[2] * k + 127) / 255);
      out[1] = static_cast<uint8_t>((in[1] * k + 127) / 255);
      out[2] = static_cast<uint8_t>((in[0] * k + 127) / 255);
      out[3] = 255;
    }
  }
}

}  // namespace

tl::expected<ImagePtr, std::string> decodeJPEG(const uint8_t* bytes, size_t size, int maxPixelEdge) {
  TurboHandle tj(tjInitDecompress());
  if (!tj.handle) return tl::unexpected(std::string("the JPEG decoder could not start"));
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.handle, bytes, size, &width, &height, &subsampling, &colorspace) != 0)
    return tl::unexpected("corrupt JPEG header (" + std::string(tjGetErrorStr2(tj.handle)) + ")");
  // Progressive files keep coefficients for the whole picture whatever the output size, so the stored
  // size is limited too, not only the decoded one.
  if (static_cast<int64_t>(width) * height > kMaxDecodePixels)
    return tl::unexpected(checkDimensions("JPEG", width, height));
  const tjscalingfactor factor = pickScalingFactor(width, height, maxPixelEdge);
  const int scaledWidth = TJSCALED(width, factor), scaledHeight = TJSCALED(height, factor);
  if (std::string error = checkDimensions("JPEG", scaledWidth, scaledHeight); !error.empty())
    return tl::unexpected(error);

  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scaledWidth, scaledHeight));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return tl::unexpected(std::string("out of memory decoding a JPEG image"));
  uint8_t* pixels = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  cairo_surface_flush(surface.get());

  const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  std::vector<uint8_t> cmykPixels;
  if (cmyk) cmykPixels.resize(static_cast<size_t>(scaledWidth) * scaledHeight * 4);
  const int rc =
      cmyk ? tjDecompress2(tj.handle, bytes, size, cmykPixels.data(), scaledWidth, scaledWidth * 4,
                           scaledHeight, TJPF_CMYK, 0)
           : tjDecompress2(tj.handle, bytes, size, pixels, scaledWidth, stride, scaledHeight, TJPF_BGRA, 0);
  if (rc != 0) {
    const bool warning = tjGetErrorCode(tj.handle) == TJERR_WARNING;
    if (!warning || !isHarmlessWarning(tjGetErrorStr2(tj.handle)))
      return tl::unexpected(describeFailure(tj.handle));
    core::log("JPEG decoded with a warning: %s", tjGetErrorStr2(tj.handle));
  }
  if (cmyk) convertInvertedCMYK(cmykPixels.data(), scaledWidth, scaledHeight, pixels, stride);
  cairo_surface_mark_dirty(surface.get());
  ImagePtr image = Image::fromSurface(surface.get(), 1, readJPEGOrientation(bytes, size));
  if (!image) return tl::unexpected(std::string("out of memory decoding a JPEG image"));
  return image;
}

}  // namespace gfx::codecs

namespace gfx {

tl::expected<std::vector<uint8_t>, std::string> encodeJPEG(const Image& image, double quality) {
  SurfacePtr upright = createUprightSurface(image, CAIRO_FORMAT_ARGB32);
  if (!upright) return tl::unexpected(std::string("out of memory encoding a JPEG image"));
  const int width = cairo_image_surface_get_width(upright.get());
  const int height = cairo_image_surface_get_height(upright.get());
  if (width <= 0 || height <= 0) return tl::unexpected(std::string("cannot encode an image without pixels"));
  codecs::TurboHandle tj(tjInitCompress());
  if (!tj.handle) return tl::unexpected(std::string("the JPEG encoder could not start"));
  const int q = std::clamp(static_cast<int>(std::lround((std::isnan(quality) ? 0 : quality) * 100)), 1, 100);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // Premultiplied pixels with the alpha byte ignored are the picture composited on black.
  const int rc = tjCompress2(tj.handle, cairo_image_surface_get_data(upright.get()), width,
                             cairo_image_surface_get_stride(upright.get()), height, TJPF_BGRX, &out, &outSize,
                             TJSAMP_420, q, 0);
  if (rc != 0) {
    std::string error = "JPEG encoding failed (" + std::string(tjGetErrorStr2(tj.handle)) + ")";
    tjFree(out);
    return tl::unexpected(error);
  }
  std::vector<uint8_t> bytes(out, out + outSize);
  tjFree(out);
  return bytes;
}

}  // namespace gfx
