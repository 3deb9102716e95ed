#include "bench/decode/decode_jobs.h"

#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_ops.h"

namespace bench_jobs {

namespace {

tl::expected<std::vector<uint8_t>, std::string> fitAndEncode(const std::vector<uint8_t>& jpeg, int edge,
                                                             double scale, double quality) {
  // Decoded no larger than needed (DCT scaling), then fitted with a box filter and turned upright.
  auto decoded = gfx::decodeImage(jpeg.data(), jpeg.size(), edge);
  if (!decoded) return tl::unexpected(decoded.error());
  gfx::ImagePtr fitted = gfx::aspectFitImage(**decoded, edge, edge, scale);
  if (!fitted) return tl::unexpected(std::string("out of memory"));
  return gfx::encodeJPEG(*fitted, quality);
}

}  // namespace

tl::expected<std::vector<uint8_t>, std::string> workingImage(const std::vector<uint8_t>& jpeg) {
  return fitAndEncode(jpeg, kWorkingEdge, 1, 0.95);
}

tl::expected<std::vector<uint8_t>, std::string> thumbnail(const std::vector<uint8_t>& jpeg) {
  return fitAndEncode(jpeg, 2 * kThumbnailPoints, 2, 0.9);
}

}  // namespace bench_jobs
