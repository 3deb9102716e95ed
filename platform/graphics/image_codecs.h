// Decoding and encoding JPEG and PNG images.
//
// Decoding reads the EXIF orientation of JPEG files into the Image (the pixels stay as stored) and can
// decode no larger than needed: a JPEG is decoded at the smallest of the DCT scales 1/8, 1/4, 1/2 and 1
// that keeps the size the caller asks for (the other eighths are slower to decode than the full size).
// PNG files are always decoded at full size. Files whose header claims more pixels than the decoder
// accepts, or more than their data can hold, are refused before any pixel memory is allocated. Every
// failure (truncated, corrupt, unsupported, too large) comes back as a readable message.
#pragma once

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/image.h"

namespace gfx {

// Largest image the decoders accept: per edge and in total pixels, counted after DCT scaling. A JPEG's
// stored size must also stay within kMaxDecodePixels, as progressive files keep every coefficient of the
// whole picture in memory whatever the output size.
inline constexpr int kMaxDecodeEdge = 16384;
inline constexpr int64_t kMaxDecodePixels = 100'000'000;

// The least a JPEG decode must keep, in pixels of the picture turned upright; 0 asks nothing. With
// nothing asked at all the picture is decoded at full size.
struct DecodeSize {
  int width = 0;       // at least this wide
  int height = 0;      // at least this high
  int longerEdge = 0;  // its longer edge at least this long

  // Enough to cover a width x height box with the picture (aspect kept).
  static DecodeSize covering(int width, int height) { return {width, height, 0}; }
};

// Decodes JPEG or PNG bytes (recognised by their signature). The result has scale 1. With maxPixelEdge
// above 0, a JPEG keeps at least that many pixels on its longer edge.
tl::expected<ImagePtr, std::string> decodeImage(const uint8_t* bytes, size_t size, int maxPixelEdge = 0);
tl::expected<ImagePtr, std::string> decodeImage(const uint8_t* bytes, size_t size, const DecodeSize& keep);
// The file is read in one go.
tl::expected<ImagePtr, std::string> loadImageFile(const std::string& path, int maxPixelEdge = 0);
tl::expected<ImagePtr, std::string> loadImageFile(const std::string& path, const DecodeSize& keep);

// The quickest way from a photo file to a smaller upright copy: the picture, turned upright, fitted into
// maxPixelWidth x maxPixelHeight (aspect kept, each edge at least 1 pixel) when it is larger; a smaller
// picture is only turned upright. A JPEG is decoded at the smallest DCT scale that still covers the
// fitted size, reduced with a box filter row by row as it is decoded, and written turned, so no
// full-size or turned copy is ever held. The result has orientation Up and the given scale.
tl::expected<ImagePtr, std::string> decodeImageFitted(const uint8_t* bytes, size_t size, int maxPixelWidth,
                                                      int maxPixelHeight, double scale = 1);
tl::expected<ImagePtr, std::string> loadImageFileFitted(const std::string& path, int maxPixelWidth,
                                                        int maxPixelHeight, double scale = 1);

// Both encoders write the picture as shown: the orientation is applied to the pixels, so decoding the
// result gives an upright image that looks the same.
// PNG with alpha (RGBA, 8 bits per channel, un-premultiplied).
tl::expected<std::vector<uint8_t>, std::string> encodePNG(const Image&);
// Baseline JPEG; quality 0..1 (clamped). Alpha is dropped: transparent parts come out black.
tl::expected<std::vector<uint8_t>, std::string> encodeJPEG(const Image&, double quality);

}  // namespace gfx
