// Row-by-row JPEG decoding through libjpeg, with its error jumps kept inside this reader.
//
// libjpeg reports errors by a long jump. Every call into it goes through a small function that sets the
// jump target and owns no C++ object, so a jump never crosses a frame with something to destroy.
// Warnings that only mean odd but harmless bytes are accepted; any other warning (truncated or damaged
// data) stops the decode at once, so a broken file costs no more than the data it holds.
// Not for use outside the graphics library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace gfx::codecs {

struct JpegScanInfo;

class JpegReader {
 public:
  JpegReader();
  ~JpegReader();
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  // Reads the markers up to the first scan. The bytes must outlive the reader.
  bool readHeader(const uint8_t* bytes, size_t size);
  int width() const;  // stored size, from the header
  int height() const;
  // Four-channel files (CMYK or YCCK) are decoded to inverted CMYK, everything else to B, G, R, A.
  bool isCMYK() const;

  // The frame and the first scan, for the decoder of reduced pictures (image_codecs_jpeg_eighth.h);
  // false unless the file is Huffman-coded, 8-bit grey or YCbCr with every component in its first scan,
  // and sequential or progressive with a first scan of DC coefficients.
  bool describeScan(JpegScanInfo& scan) const;

  // Starts decoding at the scale 1 / denominator (1, 2, 4 or 8).
  bool start(int denominator);
  // Starts decoding a progressive file at 1 / denominator from its first scans alone: those up to the one
  // that completes the first pass of every component's DC coefficients, enough for 1/8, where a block
  // is one pixel. The later scans are never read (finish() checks nothing of them). False for any
  // other file, or when the scans read are damaged.
  bool startFromFirstScans(int denominator);
  int outputWidth() const;
  int outputHeight() const;
  // Decodes up to `count` next rows into rows[0..count), 4 bytes per pixel. Returns how many were
  // decoded: at least 1 while rows remain, 0 on failure.
  int readRows(uint8_t* const* rows, int count);
  // Checks the end of the data after the last row.
  bool finish();

  // What went wrong, as the caller may show it: "truncated JPEG data (...)", "corrupt JPEG data (...)".
  const std::string& error() const { return error_; }
  // The first harmless warning of the decode, if any.
  const std::string& warning() const { return warning_; }

  struct Session;  // libjpeg's state and the jump target

 private:
  std::unique_ptr<Session> session_;
  std::string error_;
  std::string warning_;
};

}  // namespace gfx::codecs
