// Decoding a JPEG row by row for the graphics library's own reductions: the opening of a file fitted into
// a box (header, limits, DCT scale) and the decode that hands each row on, shared by the fitted decoder
// and the writer of reduced copies. Not for use outside the graphics library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/graphics/image.h"
#include "platform/graphics/image_codecs_internal.h"

namespace gfx::codecs {

class JpegReader;
struct JpegLayout;

// Takes one decoded row: B, G, R, A, 4 bytes per pixel.
using RowTaker = std::function<void(const uint8_t*)>;

// How a JPEG is decoded fitted into a box.
struct FittedJpeg {
  Orientation orientation = Orientation::Up;  // from the file's EXIF
  PixelSize fitted;                           // the picture fitted into the box, upright
  int denominator = 1;                        // the DCT scale 1 / denominator that covers it

  // The fitted picture in the file's own (stored) orientation.
  PixelSize stored() const {
    return swapsWidthAndHeight(orientation) ? PixelSize{fitted.height, fitted.width} : fitted;
  }
};

// Reads the layout and the header and plans the decode fitted into maxPixelWidth x maxPixelHeight
// (upright), refusing every file beyond the decoder's limits before any pixel memory is allocated.
// Empty when the file may be decoded.
std::string openFittedJPEG(JpegReader& reader, JpegLayout& layout, const uint8_t* bytes, size_t size,
                           int maxPixelWidth, int maxPixelHeight, FittedJpeg& plan);

// Decodes at 1 / denominator, tells `begin` the decoded size, then hands every row to the taker it
// returns, top first. Empty when every row was decoded and the data ended well.
std::string decodeJPEGRows(JpegReader& reader, const JpegLayout& layout, int denominator,
                           const std::function<RowTaker(int width, int height)>& begin);

// The first harmless warning of the decode goes to the log.
void logJPEGWarning(const JpegReader& reader);

}  // namespace gfx::codecs
