// Pieces of the codecs shared between their source files; not for use outside the graphics library.
#pragma once

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/image.h"

namespace gfx::codecs {

tl::expected<ImagePtr, std::string> decodeJPEG(const uint8_t* bytes, size_t size, int maxPixelEdge);
tl::expected<ImagePtr, std::string> decodePNG(const uint8_t* bytes, size_t size);

// The EXIF orientation stored in a JPEG file's APP1 segment; Up when there is none or it is unreadable.
// Values outside 1..8 count as Up and are logged.
Orientation readJPEGOrientation(const uint8_t* bytes, size_t size);

// Checks decoded dimensions against the decoder limits; an empty string when they are acceptable.
std::string checkDimensions(const char* kind, int64_t width, int64_t height);

}  // namespace gfx::codecs
