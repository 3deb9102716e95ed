// Fuzz target for decoding a photo file, as an import or an upload over Wi-Fi hands it over: any bytes
// must give an image within the decoder's limits or a message, never a crash, a hang or undefined
// behaviour, through both the plain decode (EXIF orientation read, pixels as stored) and the fitted one
// (decoded small and turned upright), and through the streamed copy (reduced, encoded with its orientation,
// its working picture made on the way), whose bytes must decode again to the same upright size. The corpus in
// image_decode_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_codecs_jpeg_copy.h"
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
  const auto copy = gfx::reduceJPEGToCopy(data, size, kFittedEdge, 0.9, [](gfx::Size copySize) {
    return gfx::Size{copySize.width / 2, copySize.height / 2};
  });
  if (copy) {
    fuzzCheck(copy->size.width >= 1 && copy->size.height >= 1 && copy->size.width <= kFittedEdge &&
                  copy->size.height <= kFittedEdge,
              "a copy fits its box");
    fuzzCheck(copy->working && copy->working->orientation() == gfx::Orientation::Up &&
                  copy->working->size().width <= copy->size.width &&
                  copy->working->size().height <= copy->size.height,
              "the working picture is upright and no larger than the copy");
    const auto again =
        gfx::decodeImageFitted(copy->bytes.data(), copy->bytes.size(), kFittedEdge, kFittedEdge);
    fuzzCheck(again && (*again)->size() == copy->size, "a copy decodes to its own upright size");
  } else {
    fuzzCheck(!copy.error().message.empty(), "a refusal says why");
  }
  return 0;
}
