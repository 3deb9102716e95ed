// What a JPEG file's markers say before any pixel is decoded, and the checks made on it.
//
// A JPEG header may claim a picture far larger than the data that follows can describe: the decoder would
// then allocate the whole picture (and, for progressive files, a coefficient buffer several times its size)
// and spend seconds decoding zeros before it finds the data missing. Walking the markers first costs one
// pass over the bytes and lets such files be refused before anything large is allocated.
// Not for use outside the graphics library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gfx::codecs {

// Scans a decoder reads at most. Encoders write 1 to 4 scans for sequential files and about 10 (rarely
// more than 30) for progressive ones; every scan of a progressive file is another pass over all of its
// blocks, so many tiny scans make a small file cost seconds.
inline constexpr int kMaxJpegScans = 100;
// Largest coefficient buffer a decode may take. Progressive and multi-scan files keep every coefficient of
// the picture (128 bytes per 8 x 8 block of each component) until the last scan; this allows a
// 50-megapixel CMYK or 66-megapixel YCbCr 4:4:4 file, and 100 megapixels with subsampled colour.
inline constexpr int64_t kMaxJpegCoefficientBytes = int64_t{400} << 20;

struct JpegLayout {
  static constexpr int kMaxComponents = 10;  // as many as the decoder accepts
  struct Component {
    int id = 0;
    int h = 1, v = 1;      // sampling factors
    bool dcCoded = false;  // appears in a scan that codes DC coefficients
  };

  bool hasFrame = false;      // a start-of-frame marker was found
  int width = 0, height = 0;  // as the frame header claims
  int componentCount = 0;     // as the frame header claims
  Component components[kMaxComponents];
  bool progressive = false;
  bool arithmetic = false;  // arithmetic instead of Huffman coding
  int scans = 0;
  int firstScanComponents = 0;    // components in the first scan (fewer than all: one scan per component)
  uint64_t codedBytes = 0;        // entropy-coded bytes of all scans, restart markers included
  bool ended = false;             // the walk reached the end-of-image marker
  const uint8_t* exif = nullptr;  // payload of the first APP1 segment holding EXIF ("Exif\0\0" on)
  size_t exifSize = 0;
};

// What a 0xFF byte in entropy-coded data begins, read past the fill bytes (more 0xFF) after it: a stuffed
// 0xFF data byte (code 0x00), a marker (its code), or nothing because the data ends first (code -1).
// `next` is the byte after the code.
struct JpegAfterFF {
  int code = -1;
  const uint8_t* next = nullptr;
};
inline JpegAfterFF readAfterFF(const uint8_t* ff, const uint8_t* end) {
  const uint8_t* p = ff + 1;
  while (p < end && *p == 0xFF) ++p;
  if (p == end) return {-1, end};
  return {*p, p + 1};
}

// Walks the markers and the coded data up to the end-of-image marker or a malformed marker, whichever
// comes first (or, with untilFirstScan, only up to the first scan's header: the frame, the EXIF segment
// and the first scan's components, without the pass over the coded data). Never fails: what is missing
// stays empty, for the decoder to report.
JpegLayout readJpegLayout(const uint8_t* bytes, size_t size, bool untilFirstScan = false);

// Whether the decoder keeps every coefficient of the picture until the last scan: a progressive file, or
// one whose first scan holds only some of the components. Known from the first scan's header.
bool keepsEveryCoefficient(const JpegLayout& layout);

// Why a file with this layout must not be decoded (too many scans, too little data for the picture it
// claims, too much coefficient memory); empty when it may be.
std::string checkJpegLayout(const JpegLayout& layout);

// Bytes of coefficient memory the decoder keeps for the whole picture; 0 when it decodes row by row.
int64_t jpegCoefficientBytes(const JpegLayout& layout);

}  // namespace gfx::codecs
