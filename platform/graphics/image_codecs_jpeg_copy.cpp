#include "platform/graphics/image_codecs_jpeg_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/graphics/image_codecs_jpeg_layout.h"
#include "platform/graphics/image_codecs_jpeg_reader.h"
#include "platform/graphics/image_codecs_jpeg_rows.h"
#include "platform/graphics/image_codecs_jpeg_writer.h"
#include "platform/graphics/image_reduction.h"
#include "platform/graphics/pixel_formats.h"

namespace gfx {

namespace {

tl::unexpected<JpegCopyFailure> copyFailure(bool encoding, std::string message) {
  return tl::unexpected(JpegCopyFailure{encoding, std::move(message)});
}

// The working picture's size, kept within the copy.
codecs::PixelSize workingPixels(const WorkingSizeFor& workingSize, codecs::PixelSize copy) {
  const Size asked = workingSize(Size{static_cast<double>(copy.width), static_cast<double>(copy.height)});
  auto edge = [](double length, int most) {
    return std::isfinite(length) ? std::clamp(static_cast<int>(std::lround(length)), 1, most) : most;
  };
  return {edge(asked.width, copy.width), edge(asked.height, copy.height)};
}

}  // namespace

std::optional<JpegHeader> readJpegHeader(const uint8_t* bytes, size_t size) {
  if (!bytes || size < 3 || std::memcmp(bytes, "\xFF\xD8\xFF", 3) != 0) return std::nullopt;
  // Only up to the first scan's header: the decode that follows walks the coded data itself.
  const codecs::JpegLayout layout = codecs::readJpegLayout(bytes, size, true);
  if (!layout.hasFrame) return std::nullopt;
  return JpegHeader{layout.width, layout.height, layout.scans > 0 && codecs::keepsEveryCoefficient(layout)};
}

tl::expected<JpegCopy, JpegCopyFailure> reduceJPEGToCopy(const uint8_t* bytes, size_t size, int copyEdge,
                                                         double quality, const WorkingSizeFor& workingSize) {
  if (copyEdge <= 0) return copyFailure(false, "no room to fit the image into");
  codecs::JpegReader reader;
  codecs::JpegLayout layout;
  codecs::FittedJpeg plan;
  if (std::string error = codecs::openFittedJPEG(reader, layout, bytes, size, copyEdge, copyEdge, plan);
      !error.empty())
    return copyFailure(false, error);
  const codecs::PixelSize copy = plan.stored();
  const codecs::PixelSize working = workingPixels(workingSize, plan.fitted);
  const bool swaps = swapsWidthAndHeight(plan.orientation);
  SurfacePtr surface = createClearedSurface(CAIRO_FORMAT_ARGB32, working.width, working.height);
  if (!surface) return copyFailure(false, "out of memory decoding a JPEG image");

  codecs::JpegWriter writer;
  if (!writer.start(copy.width, copy.height, quality, plan.orientation))
    return copyFailure(true, writer.error());
  // Each reduced row of the copy is encoded and reduced again into the working picture, turned upright
  // on the way; the working picture is made from the copy's rows (not the decoded ones), as it was made
  // from the copy before, and so costs a fraction of the reduction from the full size.
  BoxReducer toWorking(copy.width, copy.height, swaps ? working.height : working.width,
                       swaps ? working.width : working.height, plan.orientation,
                       cairo_image_surface_get_data(surface.get()),
                       cairo_image_surface_get_stride(surface.get()));
  std::optional<BoxReducer> toCopy;
  const std::string error = codecs::decodeJPEGRows(
      reader, layout, plan.denominator, [&](int width, int height) -> codecs::RowTaker {
        toCopy.emplace(width, height, copy.width, copy.height, [&](const uint8_t* row) {
          // After a failure the encoder refuses every row; the decode runs out and the failure is told.
          if (writer.writeRow(row)) toWorking.addRow(row);
        });
        return [&toCopy](const uint8_t* row) { toCopy->addRow(row); };
      });
  if (!error.empty()) return copyFailure(false, error);
  std::vector<uint8_t> encoded = writer.finish();
  if (writer.failed()) return copyFailure(true, writer.error());
  codecs::logJPEGWarning(reader);
  cairo_surface_mark_dirty(surface.get());
  ImagePtr image = Image::fromSurface(surface.get(), 1, Orientation::Up);
  if (!image) return copyFailure(false, "out of memory decoding a JPEG image");
  return JpegCopy{std::move(encoded),
                  Size{static_cast<double>(plan.fitted.width), static_cast<double>(plan.fitted.height)},
                  std::move(image)};
}

}  // namespace gfx
