#include "platform/graphics/image_codecs_jpeg_reader.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <iterator>

#include "platform/graphics/image_codecs_jpeg_eighth.h"
#include "platform/graphics/image_codecs_jpeg_layout.h"

namespace gfx::codecs {

struct JpegReader::Session {
  jpeg_decompress_struct decoder;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  char warning[JMSG_LENGTH_MAX];
  enum class Failure { None, Truncated, Corrupt, Memory } failure;
  // The file's bytes, for reading the header.
  const uint8_t* bytes;
  size_t size;
  // Arguments and result of the current row request.
  uint8_t* const* rows;
  int count;
  int done;
  bool firstScansOnly;  // decoding from the first scans of a progressive file
};

namespace {

using Session = JpegReader::Session;

Session& sessionOf(j_common_ptr common) {
  return *static_cast<Session*>(common->client_data);
}

[[noreturn]] void fail(Session& s, Session::Failure failure) {
  s.failure = failure;
  std::longjmp(s.jump, 1);
}

void onError(j_common_ptr common) {
  Session& s = sessionOf(common);
  common->err->format_message(common, s.message);
  const int code = common->err->msg_code;
  fail(s, code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE ? Session::Failure::Memory
                                                                      : Session::Failure::Corrupt);
}

bool isHarmless(int code) {
  return code == JWRN_EXTRANEOUS_DATA || code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM ||
         code == JWRN_BOGUS_ICC || code == JWRN_TOO_MUCH_DATA;
}

void onMessage(j_common_ptr common, int level) {
  if (level >= 0) return;  // trace output
  Session& s = sessionOf(common);
  const int code = common->err->msg_code;
  if (isHarmless(code)) {
    if (!s.warning[0]) common->err->format_message(common, s.warning);
    return;
  }
  common->err->format_message(common, s.message);
  fail(s, code == JWRN_JPEG_EOF ? Session::Failure::Truncated : Session::Failure::Corrupt);
}

// The layout check refuses files with too many scans before decoding; this holds the decoder to the same
// limit should it count the scans differently.
void onProgress(j_common_ptr common) {
  if (!common->is_decompressor) return;
  const int scan = reinterpret_cast<j_decompress_ptr>(common)->input_scan_number;
  if (scan <= kMaxJpegScans) return;
  Session& s = sessionOf(common);
  std::snprintf(s.message, sizeof s.message, "more than %d scans", kMaxJpegScans);
  fail(s, Session::Failure::Corrupt);
}

// Runs one step of libjpeg with the jump target set here. This frame and the step own no object with a
// destructor, so the long jump skips nothing that needs one.
bool guarded(Session& s, void (*step)(Session&)) {
  if (setjmp(s.jump)) return false;
  step(s);
  return true;
}

// The caller's message for the failure of the last step; `otherwise` names damage that is not one of
// the kinds told apart.
std::string describeFailure(const Session& s, const char* otherwise) {
  const char* kind = s.failure == Session::Failure::Truncated ? "truncated JPEG data"
                     : s.failure == Session::Failure::Memory  ? "JPEG image is too large to decode"
                                                              : otherwise;
  return std::string(kind) + " (" + s.message + ")";
}

}  // namespace

JpegReader::JpegReader() : session_(std::make_unique<Session>()) {
  Session& s = *session_;
  std::memset(&s, 0, sizeof s);
  s.decoder.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = onError;
  s.errors.emit_message = onMessage;
  s.decoder.client_data = &s;
  // Creating the decoder can only fail for want of memory.
  if (!guarded(s, [](Session& t) { jpeg_create_decompress(&t.decoder); })) error_ = "out of memory";
  s.progress.progress_monitor = onProgress;
  s.decoder.progress = &s.progress;
  s.decoder.mem->max_memory_to_use = static_cast<long>(kMaxJpegCoefficientBytes);
}

JpegReader::~JpegReader() {
  jpeg_destroy_decompress(&session_->decoder);
}

bool JpegReader::readHeader(const uint8_t* bytes, size_t size) {
  Session& s = *session_;
  if (!error_.empty()) return false;
  s.bytes = bytes;
  s.size = size;
  // Setting the source fails too, for no bytes at all.
  if (!guarded(s, [](Session& t) {
        jpeg_mem_src(&t.decoder, t.bytes, static_cast<unsigned long>(t.size));
        jpeg_read_header(&t.decoder, TRUE);
      })) {
    error_ = describeFailure(s, "corrupt JPEG header");
    return false;
  }
  return true;
}

int JpegReader::width() const {
  return static_cast<int>(session_->decoder.image_width);
}
int JpegReader::height() const {
  return static_cast<int>(session_->decoder.image_height);
}
bool JpegReader::isCMYK() const {
  const J_COLOR_SPACE space = session_->decoder.jpeg_color_space;
  return space == JCS_CMYK || space == JCS_YCCK;
}

bool JpegReader::describeScan(JpegScanInfo& scan) const {
  const jpeg_decompress_struct& d = session_->decoder;
  const bool ycc = d.jpeg_color_space == JCS_YCbCr && d.num_components == 3;
  const bool grey = d.jpeg_color_space == JCS_GRAYSCALE && d.num_components == 1;
  const bool oneScan = !d.progressive_mode && d.Ss == 0 && d.Se == 63 && d.Ah == 0 && d.Al == 0;
  const bool firstDCScan = d.progressive_mode && d.Ss == 0 && d.Se == 0 && d.Ah == 0;
  if (!error_.empty() || !d.src || d.arith_code || d.data_precision != 8 || (!ycc && !grey) ||
      d.comps_in_scan != d.num_components || !(oneScan || firstDCScan))
    return false;
  scan.dcOnly = firstDCScan;
  scan.dcShift = firstDCScan ? d.Al : 0;
  scan.width = static_cast<int>(d.image_width);
  scan.height = static_cast<int>(d.image_height);
  scan.ycc = ycc;
  scan.componentCount = d.num_components;
  bool seen[JpegScanInfo::kMaxComponents] = {};
  for (int i = 0; i < d.comps_in_scan; ++i) {
    const jpeg_component_info& c = *d.cur_comp_info[i];
    // Each component once: the scan's order must be a reordering of the frame's.
    if (c.component_index < 0 || c.component_index >= d.num_components || seen[c.component_index])
      return false;
    seen[c.component_index] = true;
    scan.scanOrder[i] = c.component_index;
    JpegScanInfo::Component& out = scan.components[c.component_index];
    const JQUANT_TBL* quant =
        c.quant_tbl_no >= 0 && c.quant_tbl_no < NUM_QUANT_TBLS ? d.quant_tbl_ptrs[c.quant_tbl_no] : nullptr;
    const auto huffman = [](JHUFF_TBL* const* tables, int n) {
      return n >= 0 && n < NUM_HUFF_TBLS ? tables[n] : nullptr;
    };
    const JHUFF_TBL* dc = huffman(d.dc_huff_tbl_ptrs, c.dc_tbl_no);
    const JHUFF_TBL* ac = huffman(d.ac_huff_tbl_ptrs, c.ac_tbl_no);
    // The library fills in missing code tables later; not here. A DC scan has no AC codes.
    if (!quant || !dc || (!ac && !firstDCScan)) return false;
    out.h = c.h_samp_factor;
    out.v = c.v_samp_factor;
    std::copy(std::begin(quant->quantval), std::end(quant->quantval), out.quant);
    std::copy(std::begin(dc->bits), std::end(dc->bits), out.dc.counts);
    std::copy(std::begin(dc->huffval), std::end(dc->huffval), out.dc.symbols);
    if (ac) {
      std::copy(std::begin(ac->bits), std::end(ac->bits), out.ac.counts);
      std::copy(std::begin(ac->huffval), std::end(ac->huffval), out.ac.symbols);
    }
  }
  scan.restartInterval = static_cast<int>(d.restart_interval);
  scan.data = d.src->next_input_byte;
  scan.size = d.src->bytes_in_buffer;
  return true;
}

bool JpegReader::start(int denominator) {
  Session& s = *session_;
  s.decoder.scale_num = 1;
  s.decoder.scale_denom = static_cast<unsigned>(denominator);
  s.decoder.out_color_space = isCMYK() ? JCS_CMYK : JCS_EXT_BGRA;
  if (guarded(s, [](Session& t) { jpeg_start_decompress(&t.decoder); })) return true;
  error_ = describeFailure(s, "corrupt JPEG data");
  return false;
}

namespace {

// Consumes input until libjpeg reports one of the two results (or the end of the image).
int consumeUntil(jpeg_decompress_struct& d, int wanted) {
  for (;;) {
    const int result = jpeg_consume_input(&d);
    if (result == wanted || result == JPEG_REACHED_EOI || result == JPEG_SUSPENDED) return result;
  }
}

// The first scans of a progressive file, up to the one that completes the first pass of every component's
// DC coefficients; then the output from what they hold.
void readFirstScansAndStartOutput(Session& t) {
  jpeg_decompress_struct& d = t.decoder;
  d.buffered_image = TRUE;
  d.do_block_smoothing = FALSE;  // the output is as the scans read have it, not guessed beyond it
  jpeg_start_decompress(&d);
  bool covered[MAX_COMPONENTS] = {};
  int lastRead = 0;
  for (;;) {
    // The header of the next scan has been read, its data not yet.
    if (d.Ss == 0 && d.Ah == 0)
      for (int i = 0; i < d.comps_in_scan; ++i) covered[d.cur_comp_info[i]->component_index] = true;
    if (consumeUntil(d, JPEG_SCAN_COMPLETED) != JPEG_SCAN_COMPLETED) break;
    lastRead = d.input_scan_number;
    if (std::all_of(covered, covered + d.num_components, [](bool c) { return c; })) break;
    if (consumeUntil(d, JPEG_REACHED_SOS) != JPEG_REACHED_SOS) break;
  }
  jpeg_start_output(&d, std::max(lastRead, 1));
}

}  // namespace

bool JpegReader::startFromFirstScans(int denominator) {
  Session& s = *session_;
  if (!s.decoder.progressive_mode) return false;
  s.decoder.scale_num = 1;
  s.decoder.scale_denom = static_cast<unsigned>(denominator);
  s.decoder.out_color_space = isCMYK() ? JCS_CMYK : JCS_EXT_BGRA;
  s.firstScansOnly = true;
  if (guarded(s, readFirstScansAndStartOutput)) return true;
  error_ = describeFailure(s, "corrupt JPEG data");
  return false;
}

int JpegReader::outputWidth() const {
  return static_cast<int>(session_->decoder.output_width);
}
int JpegReader::outputHeight() const {
  return static_cast<int>(session_->decoder.output_height);
}

int JpegReader::readRows(uint8_t* const* rows, int count) {
  Session& s = *session_;
  s.rows = rows;
  s.count = count;
  s.done = 0;
  const bool ok = guarded(s, [](Session& t) {
    // libjpeg takes the row pointers as non-const; it only writes through them.
    auto* rowArray = const_cast<JSAMPARRAY>(reinterpret_cast<const JSAMPROW*>(t.rows));
    t.done = static_cast<int>(jpeg_read_scanlines(&t.decoder, rowArray, static_cast<JDIMENSION>(t.count)));
  });
  if (ok && s.done > 0) return s.done;
  if (ok) std::snprintf(s.message, sizeof s.message, "no rows left to decode");
  error_ = describeFailure(s, "corrupt JPEG data");
  return 0;
}

bool JpegReader::finish() {
  Session& s = *session_;
  // From the first scans, nothing after them is read: the decode simply ends.
  const bool ok = s.firstScansOnly ? guarded(s, [](Session& t) { jpeg_abort_decompress(&t.decoder); })
                                   : guarded(s, [](Session& t) { jpeg_finish_decompress(&t.decoder); });
  if (s.warning[0]) warning_ = s.warning;
  if (ok) return true;
  error_ = describeFailure(s, "corrupt JPEG data");
  return false;
}

}  // namespace gfx::codecs
