#include "bench/decode/decode_jobs.h"

#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_ops.h"

namespace bench_jobs {

namespace {

tl::expected<std::vector<uint8_t>, std::string> fitAndEncode(const std::string& path, int edge, double scale,
                                                             double quality) {
  auto fitted = gfx::loadImageFileFitted(path, edge, edge, scale);
  if (!fitted) return tl::unexpected(fitted.error());
  return gfx::encodeJPEG(**fitted, quality);
}

}  // namespace

tl::expected<std::vector<uint8_t>, std::string> workingImage(const std::string& photoPath) {
  return fitAndEncode(photoPath, kWorkingEdge, 1, 0.95);
}

tl::expected<std::vector<uint8_t>, std::string> thumbnail(const std::string& photoPath) {
  return fitAndEncode(photoPath, 2 * kThumbnailPoints, 2, 0.9);
}

tl::expected<Imported, std::string> import(const std::string& photoPath) {
  auto working = gfx::loadImageFileFitted(photoPath, kWorkingEdge, kWorkingEdge);
  if (!working) return tl::unexpected(working.error());
  auto jpeg = gfx::encodeJPEG(**working, 0.95);
  if (!jpeg) return tl::unexpected(jpeg.error());
  Imported imported{std::move(*jpeg), gfx::aspectFitImage(**working, kEditorEdge, kEditorEdge), nullptr};
  if (imported.editorImage)
    imported.thumbnail =
        gfx::aspectFillImage(*imported.editorImage, 2 * kThumbnailPoints, 2 * kThumbnailPoints, 2);
  if (!imported.thumbnail) return tl::unexpected(std::string("out of memory"));
  return imported;
}

}  // namespace bench_jobs
