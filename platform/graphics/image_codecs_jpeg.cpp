// JPEG: decoding row by row through libjpeg (DCT scaling, CMYK files, EXIF orientation, reduction and
// turning on the way), 1/8-scale pictures of the common files by the decoder of reduced pictures
// (image_codecs_jpeg_eighth.h), those of progressive files from their first scans alone, and encoding
// with a quality through TurboJPEG.
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_codecs_internal.h"
#include "platform/graphics/image_codecs_jpeg_eighth.h"
#include "platform/graphics/image_codecs_jpeg_layout.h"
#include "platform/graphics/image_codecs_jpeg_reader.h"
#include "platform/graphics/image_codecs_jpeg_rows.h"
#include "platform/graphics/image_reduction.h"
#include "platform/graphics/pixel_formats.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "cairo ARGB32 pixels are read as B, G, R, A bytes");

namespace gfx::codecs {

namespace {

constexpr int kStripRows = 16;

// Adobe applications store CMYK inverted (0 is full ink), which is what almost every CMYK JPEG holds.
void invertedCMYKToBGRA(const uint8_t* cmyk, int width, uint8_t* bgra) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
    const int k = cmyk[3];
    bgra[0] = static_cast<uint8_t>((cmyk[2] * k + 127) / 255);
    bgra[1] = static_cast<uint8_t>((cmyk[1] * k + 127) / 255);
    bgra[2] = static_cast<uint8_t>((cmyk[0] * k + 127) / 255);
    bgra[3] = 255;
  }
}

// Reads the layout and the header; refuses a stored size beyond the limits at once (progressive files
// keep every coefficient whatever the output size). Empty when the header is good.
std::string openJPEG(JpegReader& reader, const uint8_t* bytes, size_t size, JpegLayout& layout) {
  layout = readJpegLayout(bytes, size);
  if (layout.hasFrame && static_cast<int64_t>(layout.width) * layout.height > kMaxDecodePixels)
    return checkDimensions("JPEG", layout.width, layout.height);
  if (!reader.readHeader(bytes, size)) return reader.error();
  if (static_cast<int64_t>(reader.width()) * reader.height() > kMaxDecodePixels)
    return checkDimensions("JPEG", reader.width(), reader.height());
  return {};
}

// Why the picture made at 1 / denominator must not be decoded: beyond the limits, or with too many scans,
// too little data for the picture claimed or too much coefficient memory. Empty when it may be.
std::string checkJPEG(const JpegLayout& layout, PixelSize made) {
  if (std::string error = checkDimensions("JPEG", made.width, made.height); !error.empty()) return error;
  return checkJpegLayout(layout);
}

// Whether a picture at 1 / denominator may be made from a progressive file's first scans alone: at 1/8,
// from a file whose every scan is there (so that a damaged or cut file is still found out and reported
// by the library's whole decode, as at every other scale).
bool fromFirstScans(const JpegLayout& layout, int denominator) {
  return denominator == 8 && layout.progressive && layout.ended;
}

// The picture at 1/8 from the decoder of reduced pictures, when it takes the file; the library decodes
// every other scale and every file that decoder declines.
std::optional<EighthScalePicture> decodeEighth(const JpegReader& reader, const JpegLayout& layout,
                                               int denominator) {
  if (denominator != 8) return std::nullopt;
  JpegScanInfo scan;
  if (!reader.describeScan(scan) || (scan.dcOnly && !fromFirstScans(layout, denominator)))
    return std::nullopt;
  return decodeJpegEighthScale(scan);
}

// The smallest fast DCT scale (1 / denominator) whose picture, turned upright, keeps what is asked.
int pickDenominator(int width, int height, Orientation orientation, const DecodeSize& keep) {
  if (keep.width <= 0 && keep.height <= 0 && keep.longerEdge <= 0) return 1;
  for (int denominator : {8, 4, 2}) {
    const int w = (width + denominator - 1) / denominator, h = (height + denominator - 1) / denominator;
    const int uprightWidth = swapsWidthAndHeight(orientation) ? h : w;
    const int uprightHeight = swapsWidthAndHeight(orientation) ? w : h;
    if (uprightWidth >= keep.width && uprightHeight >= keep.height && std::max(w, h) >= keep.longerEdge)
      return denominator;
  }
  return 1;
}

// Decodes every row through a strip of rows and hands each one to `take` in B, G, R, A, top first.
// (Taking the rows on a helper thread while the next strip is decoded was tried: on a busy machine the
// hand-overs wait for the scheduler, and the whole took longer.) Empty when every row was decoded and
// the data ended well.
std::string decodeThroughStrip(JpegReader& reader, const RowTaker& take) {
  const int width = reader.outputWidth(), height = reader.outputHeight();
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> strip(rowBytes * kStripRows), converted(reader.isCMYK() ? rowBytes : 0);
  uint8_t* rows[kStripRows];
  for (int i = 0; i < kStripRows; ++i) rows[i] = strip.data() + rowBytes * i;
  for (int y = 0; y < height;) {
    const int decoded = reader.readRows(rows, std::min(kStripRows, height - y));
    if (decoded == 0) return reader.error();
    for (int i = 0; i < decoded; ++i) {
      if (converted.empty()) {
        take(rows[i]);
      } else {
        invertedCMYKToBGRA(rows[i], width, converted.data());
        take(converted.data());
      }
    }
    y += decoded;
  }
  return reader.finish() ? std::string() : reader.error();
}

// Decodes every row straight into the surface's own rows (B, G, R, A files only).
std::string decodeIntoSurface(JpegReader& reader, cairo_surface_t* surface) {
  uint8_t* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int height = reader.outputHeight();
  for (int y = 0; y < height;) {
    uint8_t* rows[kStripRows];
    const int wanted = std::min(kStripRows, height - y);
    for (int i = 0; i < wanted; ++i) rows[i] = pixels + static_cast<ptrdiff_t>(y + i) * stride;
    const int decoded = reader.readRows(rows, wanted);
    if (decoded == 0) return reader.error();
    y += decoded;
  }
  return reader.finish() ? std::string() : reader.error();
}

ImagePtr finishImage(const JpegReader& reader, cairo_surface_t* surface, double scale,
                     Orientation orientation) {
  logJPEGWarning(reader);
  cairo_surface_mark_dirty(surface);
  return Image::fromSurface(surface, scale, orientation);
}

}  // namespace

std::string openFittedJPEG(JpegReader& reader, JpegLayout& layout, const uint8_t* bytes, size_t size,
                           int maxPixelWidth, int maxPixelHeight, FittedJpeg& plan) {
  if (std::string error = openJPEG(reader, bytes, size, layout); !error.empty()) return error;
  plan.orientation = orientationFromExif(layout.exif, layout.exifSize);
  const bool swaps = swapsWidthAndHeight(plan.orientation);
  plan.fitted = fittedSize(swaps ? reader.height() : reader.width(), swaps ? reader.width() : reader.height(),
                           maxPixelWidth, maxPixelHeight);
  const DecodeSize keep = DecodeSize::covering(plan.fitted.width, plan.fitted.height);
  plan.denominator = pickDenominator(reader.width(), reader.height(), plan.orientation, keep);
  return checkJPEG(layout, plan.fitted);
}

std::string decodeJPEGRows(JpegReader& reader, const JpegLayout& layout, int denominator,
                           const std::function<RowTaker(int, int)>& begin) {
  if (std::optional<EighthScalePicture> picture = decodeEighth(reader, layout, denominator)) {
    const RowTaker take = begin(picture->width, picture->height);
    if (!take) return "out of memory decoding a JPEG image";
    for (int y = 0; y < picture->height; ++y)
      take(picture->pixels.data() + static_cast<size_t>(y) * picture->width * 4);
    return {};
  }
  // A progressive file the decoder of reduced pictures declines (one first scan per component, say):
  // the library reads its first scans alone.
  const bool started = fromFirstScans(layout, denominator) ? reader.startFromFirstScans(denominator)
                                                           : reader.start(denominator);
  if (!started) return reader.error();
  const RowTaker take = begin(reader.outputWidth(), reader.outputHeight());
  if (!take) return "out of memory decoding a JPEG image";
  return decodeThroughStrip(reader, take);
}

int jpegQualityPercent(double quality) {
  return std::clamp(static_cast<int>(std::lround((std::isnan(quality) ? 0 : quality) * 100)), 1, 100);
}

void logJPEGWarning(const JpegReader& reader) {
  if (!reader.warning().empty()) core::log("JPEG decoded with a warning: %s", reader.warning().c_str());
}

tl::expected<ImagePtr, std::string> decodeJPEG(const uint8_t* bytes, size_t size, const DecodeSize& keep) {
  JpegReader reader;
  JpegLayout layout;
  if (std::string error = openJPEG(reader, bytes, size, layout); !error.empty()) return tl::unexpected(error);
  const Orientation orientation = orientationFromExif(layout.exif, layout.exifSize);
  const int denominator = pickDenominator(reader.width(), reader.height(), orientation, keep);
  const PixelSize scaled{(reader.width() + denominator - 1) / denominator,
                         (reader.height() + denominator - 1) / denominator};
  if (std::string error = checkJPEG(layout, scaled); !error.empty()) return tl::unexpected(error);
  SurfacePtr surface;
  std::string error;
  if (denominator == 8 || reader.isCMYK()) {
    int y = 0;
    error = decodeJPEGRows(reader, layout, denominator, [&](int width, int height) -> RowTaker {
      surface = createClearedSurface(CAIRO_FORMAT_ARGB32, width, height);
      if (!surface) return nullptr;
      uint8_t* pixels = cairo_image_surface_get_data(surface.get());
      const int stride = cairo_image_surface_get_stride(surface.get());
      return [&y, pixels, stride, width](const uint8_t* row) {
        std::memcpy(pixels + static_cast<ptrdiff_t>(y++) * stride, row, static_cast<size_t>(width) * 4);
      };
    });
  } else if (!reader.start(denominator)) {
    error = reader.error();
  } else {
    surface = createClearedSurface(CAIRO_FORMAT_ARGB32, reader.outputWidth(), reader.outputHeight());
    error = surface ? decodeIntoSurface(reader, surface.get()) : "out of memory decoding a JPEG image";
  }
  if (!error.empty()) return tl::unexpected(error);
  ImagePtr image = finishImage(reader, surface.get(), 1, orientation);
  if (!image) return tl::unexpected(std::string("out of memory decoding a JPEG image"));
  return image;
}

tl::expected<ImagePtr, std::string> decodeJPEGFitted(const uint8_t* bytes, size_t size, int maxPixelWidth,
                                                     int maxPixelHeight, double scale) {
  JpegReader reader;
  JpegLayout layout;
  FittedJpeg plan;
  if (std::string error = openFittedJPEG(reader, layout, bytes, size, maxPixelWidth, maxPixelHeight, plan);
      !error.empty())
    return tl::unexpected(error);
  // Only the fitted picture is held: the decoded rows pass through a strip.
  SurfacePtr surface = createClearedSurface(CAIRO_FORMAT_ARGB32, plan.fitted.width, plan.fitted.height);
  if (!surface) return tl::unexpected(std::string("out of memory decoding a JPEG image"));
  std::optional<BoxReducer> reducer;
  const std::string error =
      decodeJPEGRows(reader, layout, plan.denominator, [&](int width, int height) -> RowTaker {
        // The reduction works on the stored picture, which is the fitted one turned back.
        reducer.emplace(width, height, plan.stored().width, plan.stored().height, plan.orientation,
                        cairo_image_surface_get_data(surface.get()),
                        cairo_image_surface_get_stride(surface.get()));
        return [&reducer](const uint8_t* row) { reducer->addRow(row); };
      });
  if (!error.empty()) return tl::unexpected(error);
  ImagePtr image = finishImage(reader, surface.get(), scale, Orientation::Up);
  if (!image) return tl::unexpected(std::string("out of memory decoding a JPEG image"));
  return image;
}

}  // namespace gfx::codecs

namespace gfx {

namespace {

struct TurboDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};

}  // namespace

tl::expected<std::vector<uint8_t>, std::string> encodeJPEG(const Image& image, double quality) {
  // An upright colour image is read where it is; anything else is copied upright first.
  const bool readInPlace = image.orientation() == Orientation::Up &&
                           cairo_image_surface_get_format(image.surface()) == CAIRO_FORMAT_ARGB32;
  SurfacePtr upright = readInPlace ? SurfacePtr(cairo_surface_reference(image.surface()))
                                   : createUprightSurface(image, CAIRO_FORMAT_ARGB32);
  if (!upright) return tl::unexpected(std::string("out of memory encoding a JPEG image"));
  const int width = cairo_image_surface_get_width(upright.get());
  const int height = cairo_image_surface_get_height(upright.get());
  if (width <= 0 || height <= 0) return tl::unexpected(std::string("cannot encode an image without pixels"));
  std::unique_ptr<void, TurboDeleter> tj(tjInitCompress());
  if (!tj) return tl::unexpected(std::string("the JPEG encoder could not start"));
  const int q = codecs::jpegQualityPercent(quality);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // Premultiplied pixels with the alpha byte ignored are the picture composited on black.
  const int rc = tjCompress2(tj.get(), cairo_image_surface_get_data(upright.get()), width,
                             cairo_image_surface_get_stride(upright.get()), height, TJPF_BGRX, &out, &outSize,
                             TJSAMP_420, q, 0);
  if (rc != 0) {
    std::string error = "JPEG encoding failed (" + std::string(tjGetErrorStr2(tj.get())) + ")";
    tjFree(out);
    return tl::unexpected(error);
  }
  std::vector<uint8_t> bytes(out, out + outSize);
  tjFree(out);
  return bytes;
}

}  // namespace gfx
