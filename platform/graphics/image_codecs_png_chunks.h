// A look at a PNG file's chunks before the PNG library reads it.
//
// libpng allocates and clears a chunk's declared length before it reads the chunk, so a 54-byte file
// that declares a 2 GB text chunk costs 2 GB and seconds. Here every chunk must fit in the data that is
// there, and the image data must be able to hold the picture the header claims. Ancillary chunks that do
// not change how the pixels look (text, times, physical size, colour profiles, animation and the like)
// are left out of what libpng sees, so it never inflates or keeps them.
// Not for use outside the graphics library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx::codecs {

struct ScreenedPng {
  int64_t width = 0, height = 0;  // from the header chunk, when it comes first as it must
  std::string error;              // why the file must not be decoded; empty when it may be
  std::vector<uint8_t> bytes;     // the file without the chunks left out; empty when none were
};

// The bytes start with the PNG signature.
ScreenedPng screenPng(const uint8_t* bytes, size_t size);

}  // namespace gfx::codecs
