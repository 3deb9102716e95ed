// Decoding a one-scan JPEG at 1/8 of its size from the few coefficients that size needs.
//
// At 1/8 scale each 8 x 8 block of a full-size component becomes one pixel: its DC coefficient. The other
// 63 coefficients only have to be stepped over, yet the system library decodes every one of them as it
// would at full size, which makes that decoding nearly the whole cost of a thumbnail. This decoder steps
// over them a whole coefficient (code and value bits) per table lookup, and gives the very pixels the
// library gives at 1/8: the same arithmetic for the DC pixels, for the 2 x 2 pixels of colour blocks
// subsampled by two both ways (which the library decodes at twice the scale rather than enlarging them
// afterwards), and for the colour conversion.
//
// It takes only what it decodes exactly as the library does: Huffman-coded sequential files with 8-bit
// samples and one scan holding every component, grey or YCbCr, each component at full size or at half
// size both ways. Of a progressive file it decodes the first scan alone when that scan holds the first
// pass of every component's DC coefficients (as encoders write them): the picture the library shows at
// 1/8 once that scan is in, before the scans of the finer detail (the DC values without the low bits a
// later scan may add, colour blocks without their AC coefficients), which is as much as a thumbnail
// needs. The file's later scans are not read. Anything else, and any file whose data is not quite right (bits
// that are no code, data that ends early, a restart marker out of place, values beyond those an encoder
// writes), is declined as a whole before a pixel is handed out; the caller then decodes it with the library,
// which reports the damage as it always has. Not for use outside the graphics library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include "platform/core/large_block.h"
#include "platform/graphics/image_codecs_jpeg_bits.h"
#include "platform/graphics/image_codecs_jpeg_huffman.h"

namespace gfx::codecs {

// The frame and the first scan of a file, as the header reader found them.
struct JpegScanInfo {
  static constexpr int kMaxComponents = 3;
  struct Component {
    int h = 1, v = 1;         // sampling factors in the frame
    uint16_t quant[64] = {};  // quantization table, in natural (row by row) order
    JpegHuffmanTable dc, ac;  // code tables
  };

  int width = 0, height = 0;
  bool ycc = false;                      // three YCbCr components; otherwise one grey component
  int componentCount = 0;                // in the frame, each of them in the scan
  Component components[kMaxComponents];  // in frame order
  int scanOrder[kMaxComponents] = {};    // frame index of each component of the scan, in scan order
  int restartInterval = 0;               // MCUs between restart markers; 0 without them
  bool dcOnly = false;                   // a progressive file's first scan: DC coefficients alone,
  int dcShift = 0;                       // each coded without its lowest dcShift bits
  const uint8_t* data = nullptr;         // the scan's coded data, to the end of the file
  size_t size = 0;
};

struct EighthScalePicture {
  int width = 0, height = 0;  // the stored size divided by 8, rounded up
  core::LargeBlock pixels;    // B, G, R, A rows of 4 * width bytes, top first; A is 255
};

// The picture at 1/8 scale, or nothing when this decoder declines the file.
std::optional<EighthScalePicture> decodeJpegEighthScale(const JpegScanInfo& scan);

}  // namespace gfx::codecs
