// Fuzz target for the decoder of 1/8-scale JPEG pictures, against the system library: on any bytes it
// must finish without a crash or undefined behaviour, and a picture it gives must be exactly the one the
// library decodes from the same bytes at 1/8 (a file the library refuses must be declined).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/image_codecs_jpeg_eighth.h"
#include "platform/graphics/image_codecs_jpeg_reader.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using gfx::codecs::JpegReader;

// The library's picture at 1/8, or nothing when it refuses the bytes.
std::optional<std::vector<uint8_t>> libraryEighth(const uint8_t* data, size_t size) {
  JpegReader reader;
  if (!reader.readHeader(data, size) || !reader.start(8)) return std::nullopt;
  const size_t rowBytes = static_cast<size_t>(reader.outputWidth()) * 4;
  std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(reader.outputHeight()));
  for (int y = 0; y < reader.outputHeight();) {
    uint8_t* row = pixels.data() + rowBytes * static_cast<size_t>(y);
    const int n = reader.readRows(&row, 1);
    if (n == 0) return std::nullopt;
    y += n;
  }
  if (!reader.finish()) return std::nullopt;
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JpegReader reader;
  gfx::codecs::JpegScanInfo scan;
  if (!reader.readHeader(data, size) || !reader.describeScan(scan)) return 0;
  // The callers refuse larger pictures before decoding; here they would only make runs slow.
  if (static_cast<int64_t>(scan.width) * scan.height > 4'000'000) return 0;
  const std::optional<gfx::codecs::EighthScalePicture> ours = gfx::codecs::decodeJpegEighthScale(scan);
  if (!ours) return 0;
  const std::optional<std::vector<uint8_t>> library = libraryEighth(data, size);
  fuzzCheck(library.has_value(), "a picture the decoder takes is one the library decodes");
  fuzzCheck(*library == ours->pixels, "the decoder gives the library's pixels");
  return 0;
}
