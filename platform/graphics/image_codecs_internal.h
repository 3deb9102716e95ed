// Pieces of the codecs shared between their source files; not for use outside the graphics library.
#pragma once

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/image_codecs.h"

namespace gfx::codecs {

tl::expected<ImagePtr, std::string> decodeJPEG(const uint8_t* bytes, size_t size, const DecodeSize& keep);
tl::expected<ImagePtr, std::string> decodeJPEGFitted(const uint8_t* bytes, size_t size, int maxPixelWidth,
                                                     int maxPixelHeight, double scale);
tl::expected<ImagePtr, std::string> decodePNG(const uint8_t* bytes, size_t size);

// The orientation in an EXIF payload ("Exif\0\0" and the TIFF data); Up when there is none or it is
// unreadable. Values outside 1..8 count as Up and are logged.
Orientation orientationFromExif(const uint8_t* exif, size_t size);

// A JPEG quality of 0..1 as the encoders' percentage (1..100; NaN counts as 0).
int jpegQualityPercent(double quality);

// Checks decoded dimensions against the decoder limits; an empty string when they are acceptable.
std::string checkDimensions(const char* kind, int64_t width, int64_t height);

struct PixelSize {
  int width = 0, height = 0;
};
// An upright picture of width x height pixels fitted into the box (aspect kept, each edge at least 1
// pixel) when it is larger; its own size when it is not. The box must not be empty.
PixelSize fittedSize(int width, int height, int maxWidth, int maxHeight);

}  // namespace gfx::codecs
