// Row-by-row JPEG encoding through libjpeg, for pictures that are never held whole: each row is
// compressed as it arrives, and only the encoded bytes (a tenth of the pixels, or less) are gathered.
//
// The settings are those of encodeJPEG (image_codecs.h): baseline, 4:2:0 chroma subsampling, the quality's
// standard tables and, below quality 0.96, the fast integer DCT, so a copy written either way looks the
// same and is as large. A picture that is not upright keeps its stored rows and carries its orientation
// in a small EXIF segment (the orientation tag alone), which every decoder of the program applies.
// libjpeg's error jumps are kept inside the writer, as in JpegReader. Not for use outside the graphics
// library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image.h"

namespace gfx::codecs {

// The EXIF payload ("Exif\0\0" and big-endian TIFF data) whose only entry is the orientation.
std::vector<uint8_t> exifWithOrientation(Orientation orientation);

class JpegWriter {
 public:
  JpegWriter();
  ~JpegWriter();
  JpegWriter(const JpegWriter&) = delete;
  JpegWriter& operator=(const JpegWriter&) = delete;

  // Starts a width x height picture of B, G, R, x rows (the fourth byte ignored) at quality 0..1, with
  // the orientation in an EXIF segment unless it is Up. False (with error()) when it cannot start.
  bool start(int width, int height, double quality, Orientation orientation);
  // The next row, top first. False once anything failed; rows after the last are refused.
  bool writeRow(const uint8_t* row);
  // Ends the file after the last row; its bytes.
  std::vector<uint8_t> finish();

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  struct Session;  // libjpeg's state and the jump target

 private:
  std::unique_ptr<Session> session_;
  std::string error_;
};

}  // namespace gfx::codecs
