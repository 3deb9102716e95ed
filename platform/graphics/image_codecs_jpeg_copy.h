// A photo file's reduced copy and its small working picture, made from a JPEG in one pass without ever
// holding the decoded picture.
//
// The file is decoded row by row (at the smallest DCT scale that covers the copy), each strip reduced
// with the box filter to the copy's size in the file's own stored orientation, and every reduced row
// goes at once to a streaming JPEG encoder and to a second box filter that writes the working picture
// upright. So a 12-megapixel photo costs its file's bytes, the encoded copy and a few rows of pixels
// rather than a 32 MB picture. The copy is not turned: it carries the photo's orientation in its own
// EXIF segment, as every decoder of the program applies it (image_codecs.h). The bytes are gathered in
// memory and only returned once the whole file decoded and the copy ended well, so a damaged file never
// leaves a partial copy to be written anywhere.
#pragma once

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"

namespace gfx {

// What a JPEG's markers say of the picture, read without decoding anything.
struct JpegHeader {
  int width = 0, height = 0;  // as stored
  // Progressive, or a first scan without every component: the decoder keeps every coefficient of the
  // picture (about as many bytes as its decoded pixels) until the last scan, streamed or not.
  bool buffered = false;
};
// The header of a JPEG file; nothing for anything else, a file without a frame header too.
std::optional<JpegHeader> readJpegHeader(const uint8_t* bytes, size_t size);

struct JpegCopy {
  std::vector<uint8_t> bytes;  // the copy: a baseline JPEG as stored, with the orientation in EXIF
  Size size;                   // the copy's size upright, in pixels
  ImagePtr working;            // the working picture: upright, scale 1
};

struct JpegCopyFailure {
  bool encoding = false;  // the copy could not be encoded (else the file could not be decoded)
  std::string message;
};

// The working picture's size for the copy's upright size; each edge is kept within 1 and the copy's.
using WorkingSizeFor = std::function<Size(Size copySize)>;

// The copy of the JPEG fitted into copyEdge x copyEdge pixels (a smaller picture keeps its size) at
// quality 0..1 with the settings of encodeJPEG, and its working picture. Files beyond the decoder's
// limits, damaged or cut ones are refused with the decoder's message, as decodeImageFitted refuses them.
tl::expected<JpegCopy, JpegCopyFailure> reduceJPEGToCopy(const uint8_t* bytes, size_t size, int copyEdge,
                                                         double quality, const WorkingSizeFor& workingSize);

}  // namespace gfx
