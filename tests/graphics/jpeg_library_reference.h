// The system library's own 1/8-scale decode of a JPEG file, through the graphics layer's reader: the
// reference the decoder of reduced pictures must equal (for a progressive file, the library's picture of
// the same first scans).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/image_codecs_jpeg_reader.h"

namespace jpeg_test {

struct LibraryPicture {
  bool ok = false;  // every row decoded and the data ended well
  std::string error;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // B, G, R, A rows, top first
};

// The library's picture at 1/8; with `firstScans`, of a progressive file as its first scans make it (up to
// the first pass of every component's DC coefficients), the later ones unread.
inline LibraryPicture libraryEighth(const uint8_t* data, size_t size, bool firstScans = false) {
  LibraryPicture out;
  gfx::codecs::JpegReader reader;
  if (!reader.readHeader(data, size) || !(firstScans ? reader.startFromFirstScans(8) : reader.start(8))) {
    out.error = reader.error();
    return out;
  }
  out.width = reader.outputWidth();
  out.height = reader.outputHeight();
  const size_t rowBytes = static_cast<size_t>(out.width) * 4;
  out.pixels.resize(rowBytes * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height;) {
    uint8_t* row = out.pixels.data() + rowBytes * static_cast<size_t>(y);
    const int n = reader.readRows(&row, 1);
    if (n == 0) {
      out.error = reader.error();
      return out;
    }
    y += n;
  }
  out.ok = reader.finish();
  out.error = reader.error();
  return out;
}

}  // namespace jpeg_test
