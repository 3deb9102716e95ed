// Fuzz target for the decoder of 1/8-scale JPEG pictures, against the system library: on any bytes it
// must finish without a crash or undefined behaviour, and a picture it gives must be exactly the one the
// library decodes from the same bytes at 1/8 (a file the library refuses must be declined); of a
// progressive file, the one the library makes from the same first scan.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/graphics/image_codecs_jpeg_eighth.h"
#include "platform/graphics/image_codecs_jpeg_reader.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/graphics/jpeg_library_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::codecs::JpegReader reader;
  gfx::codecs::JpegScanInfo scan;
  if (!reader.readHeader(data, size) || !reader.describeScan(scan)) return 0;
  // The callers refuse larger pictures before decoding; here they would only make runs slow.
  if (static_cast<int64_t>(scan.width) * scan.height > 4'000'000) return 0;
  const std::optional<gfx::codecs::EighthScalePicture> ours = gfx::codecs::decodeJpegEighthScale(scan);
  if (!ours) return 0;
  // Of a progressive file only the first scan is decoded: the library's picture of the same scans.
  const jpeg_test::LibraryPicture library = jpeg_test::libraryEighth(data, size, scan.dcOnly);
  fuzzCheck(library.ok, "a picture the decoder takes is one the library decodes");
  fuzzCheck(std::ranges::equal(library.pixels, ours->pixels.bytes()),
            "the decoder gives the library's pixels");
  return 0;
}
