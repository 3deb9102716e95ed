// Fuzz target for decoding a photo file, as an import or an upload over Wi-Fi hands it over: any bytes
// must give an image within the decoder's limits or a message, never a crash, a hang or undefined
// behaviour, through both the plain decode (EXIF orientation read, pixels as stored) and the fitted one
// (decoded small and turned upright). The corpus in image_decode_corpus/ is replayed by ctest in every
// build.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/image_codecs.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr int kFittedEdge = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const auto plain = gfx::decodeImage(data, size)) {
    const gfx::Image& image = **plain;
    fuzzCheck(image.pixelWidth() > 0 && image.pixelHeight() > 0 &&
                  image.pixelWidth() <= gfx::kMaxDecodeEdge && image.pixelHeight() <= gfx::kMaxDecodeEdge,
              "a decoded image has a size within the limits");
  } else {
    fuzzCheck(!plain.error().empty(), "a refusal says why");
  }
  if (const auto fitted = gfx::decodeImageFitted(data, size, kFittedEdge, kFittedEdge)) {
    const gfx::Image& image = **fitted;
    fuzzCheck(image.orientation() == gfx::Orientation::Up, "a fitted image is upright");
    fuzzCheck(image.pixelWidth() > 0 && image.pixelHeight() > 0 && image.pixelWidth() <= kFittedEdge &&
                  image.pixelHeight() <= kFittedEdge,
              "a fitted image fits its box");
  } else {
    fuzzCheck(!fitted.error().empty(), "a refusal says why");
  }
  return 0;
}
