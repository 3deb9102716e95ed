#include "platform/graphics/image_codecs_jpeg_writer.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/graphics/image_codecs_internal.h"

namespace gfx::codecs {

struct JpegWriter::Session {
  jpeg_compress_struct encoder;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool created;
  bool started;
  // The encoded bytes, in a buffer of the writer's own that grows as needed (libjpeg's memory
  // destination would lose its buffer when the encoding stops half way).
  jpeg_destination_mgr destination;
  unsigned char* out;
  size_t capacity;
  size_t used;
  // Arguments of the current step.
  const uint8_t* exif;
  unsigned exifSize;
  int quality;  // percent
  const uint8_t* row;
};

namespace {

// Named apart from the reader's, as the sources may be compiled together.
using WriterSession = JpegWriter::Session;

[[noreturn]] void onWriterError(j_common_ptr common) {
  auto& s = *static_cast<WriterSession*>(common->client_data);
  common->err->format_message(common, s.message);
  std::longjmp(s.jump, 1);
}

void fail(j_compress_ptr encoder, int code) {
  encoder->err->msg_code = code;
  encoder->err->error_exit(reinterpret_cast<j_common_ptr>(encoder));
}

WriterSession& sessionOf(j_compress_ptr encoder) {
  return *static_cast<WriterSession*>(encoder->client_data);
}

void startBuffer(j_compress_ptr encoder) {
  WriterSession& s = sessionOf(encoder);
  s.destination.next_output_byte = s.out;
  s.destination.free_in_buffer = s.capacity;
}

boolean growBuffer(j_compress_ptr encoder) {
  WriterSession& s = sessionOf(encoder);
  const size_t grown = s.capacity * 2;
  auto* out = static_cast<unsigned char*>(std::realloc(s.out, grown));
  if (!out) {
    fail(encoder, JERR_OUT_OF_MEMORY);  // jumps out
    return FALSE;
  }
  s.out = out;
  s.destination.next_output_byte = out + s.capacity;
  s.destination.free_in_buffer = grown - s.capacity;
  s.capacity = grown;
  return TRUE;
}

void endBuffer(j_compress_ptr encoder) {
  WriterSession& s = sessionOf(encoder);
  s.used = s.capacity - s.destination.free_in_buffer;
}

// As in JpegReader: the jump target is set here, and neither this frame nor the step owns an object with
// a destructor.
bool guardedWrite(WriterSession& s, void (*step)(WriterSession&)) {
  if (setjmp(s.jump)) return false;
  step(s);
  return true;
}

}  // namespace

std::vector<uint8_t> exifWithOrientation(Orientation orientation) {
  const auto value = static_cast<uint8_t>(orientation);
  // clang-format off
  return {'E', 'x', 'i', 'f', 0, 0,
          'M', 'M', 0, 42, 0, 0, 0, 8,     // big-endian TIFF, the first directory at 8
          0, 1,                            // one entry
          0x01, 0x12, 0, 3, 0, 0, 0, 1,    // the orientation: one SHORT
          0, value, 0, 0,                  // its value, left-justified in the entry
          0, 0, 0, 0};                     // no next directory
  // clang-format on
}

JpegWriter::JpegWriter() : session_(std::make_unique<Session>()) {
  WriterSession& s = *session_;
  std::memset(&s, 0, sizeof s);
  s.encoder.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = onWriterError;
  s.encoder.client_data = &s;
  s.created = guardedWrite(s, [](WriterSession& t) { jpeg_create_compress(&t.encoder); });
  if (!s.created) error_ = "the JPEG encoder could not start (" + std::string(s.message) + ")";
}

JpegWriter::~JpegWriter() {
  if (session_->created) jpeg_destroy_compress(&session_->encoder);
  std::free(session_->out);
}

bool JpegWriter::start(int width, int height, double quality, Orientation orientation) {
  WriterSession& s = *session_;
  if (failed() || s.started) return false;
  if (width <= 0 || height <= 0) {
    error_ = "cannot encode an image without pixels";
    return false;
  }
  s.encoder.image_width = static_cast<JDIMENSION>(width);
  s.encoder.image_height = static_cast<JDIMENSION>(height);
  s.encoder.input_components = 4;
  s.encoder.in_color_space = JCS_EXT_BGRX;
  // About what a photo takes at high quality, so that the buffer seldom grows.
  s.capacity = static_cast<size_t>(width) * static_cast<size_t>(height) / 2 + 65536;
  s.out = static_cast<unsigned char*>(std::malloc(s.capacity));
  if (!s.out) {
    error_ = "out of memory encoding a JPEG image";
    return false;
  }
  s.destination.init_destination = startBuffer;
  s.destination.empty_output_buffer = growBuffer;
  s.destination.term_destination = endBuffer;
  const std::vector<uint8_t> exif =
      orientation == Orientation::Up ? std::vector<uint8_t>() : exifWithOrientation(orientation);
  s.exif = exif.data();
  s.exifSize = static_cast<unsigned>(exif.size());
  s.quality = jpegQualityPercent(quality);
  const bool ok = guardedWrite(s, [](WriterSession& t) {
    t.encoder.dest = &t.destination;
    const int percent = t.quality;
    jpeg_set_defaults(&t.encoder);  // Huffman tables as standard, no smoothing, 4:2:0 for YCbCr
    jpeg_set_quality(&t.encoder, percent, TRUE);
    // The DCT encodeJPEG's encoder uses at this quality.
    t.encoder.dct_method = percent >= 96 ? JDCT_ISLOW : JDCT_FASTEST;
    jpeg_set_colorspace(&t.encoder, JCS_YCbCr);
    t.encoder.comp_info[0].h_samp_factor = t.encoder.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c)
      t.encoder.comp_info[c].h_samp_factor = t.encoder.comp_info[c].v_samp_factor = 1;
    // A file with EXIF starts with it: the JFIF segment would stand where readers look for EXIF.
    if (t.exifSize) t.encoder.write_JFIF_header = FALSE;
    jpeg_start_compress(&t.encoder, TRUE);
    if (t.exifSize) jpeg_write_marker(&t.encoder, JPEG_APP0 + 1, t.exif, t.exifSize);
  });
  s.exif = nullptr;
  if (!ok) {
    error_ = "JPEG encoding failed (" + std::string(s.message) + ")";
    return false;
  }
  s.started = true;
  return true;
}

bool JpegWriter::writeRow(const uint8_t* row) {
  WriterSession& s = *session_;
  if (failed() || !s.started) return false;
  if (s.encoder.next_scanline >= s.encoder.image_height) return false;
  s.row = row;
  if (!guardedWrite(s, [](WriterSession& t) {
        auto* rows = const_cast<JSAMPROW>(t.row);  // libjpeg only reads the rows it is given
        jpeg_write_scanlines(&t.encoder, &rows, 1);
      })) {
    error_ = "JPEG encoding failed (" + std::string(s.message) + ")";
    return false;
  }
  return true;
}

std::vector<uint8_t> JpegWriter::finish() {
  WriterSession& s = *session_;
  if (failed() || !s.started) return {};
  if (s.encoder.next_scanline < s.encoder.image_height) {
    error_ = "JPEG encoding ended before the last row";
    return {};
  }
  if (!guardedWrite(s, [](WriterSession& t) { jpeg_finish_compress(&t.encoder); })) {
    error_ = "JPEG encoding failed (" + std::string(s.message) + ")";
    return {};
  }
  s.started = false;
  return std::vector<uint8_t>(s.out, s.out + s.used);
}

}  // namespace gfx::codecs
