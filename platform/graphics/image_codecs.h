// Decoding and encoding JPEG and PNG images.
//
// Decoding reads the EXIF orientation of JPEG files into the Image (the pixels stay as stored) and can
// decode no larger than needed: with maxPixelEdge > 0 a JPEG is decoded at the smallest DCT scale whose
// longer edge is still at least maxPixelEdge (PNG files are always decoded at full size). Files whose
// header claims more pixels than the decoder accepts are refused before any pixel memory is allocated.
// Every failure (truncated, corrupt, unsupported, too large) comes back as a readable message.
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

// Decodes JPEG or PNG bytes (recognised by their signature). The result has scale 1.
tl::expected<ImagePtr, std::string> decodeImage(const uint8_t* bytes, size_t size, int maxPixelEdge = 0);
tl::expected<ImagePtr, std::string> loadImageFile(const std::string& path, int maxPixelEdge = 0);

// Both encoders write the picture as shown: the orientation is applied to the pixels, so decoding the
// result gives an upright image that looks the same.
// PNG with alpha (RGBA, 8 bits per channel, un-premultiplied).
tl::expected<std::vector<uint8_t>, std::string> encodePNG(const Image&);
// Baseline JPEG; quality 0..1 (clamped). Alpha is dropped: transparent parts come out black.
tl::expected<std::vector<uint8_t>, std::string> encodeJPEG(const Image&, double quality);

}  // namespace gfx
