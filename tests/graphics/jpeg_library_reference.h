// The system library's own 1/8-scale decode of a JPEG file, through the graphics layer's reader: the
// reference the decoder of reduced pictures must equal.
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

inline LibraryPicture libraryEighth(const uint8_t* data, size_t size) {
  LibraryPicture out;
  gfx::codecs::JpegReader reader;
  if (!reader.readHeader(data, size) || !reader.start(8)) {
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
