// JPEG files made with the system library's encoder, with every choice the decoders care about open:
// sampling factors, quality, optimized code tables, restart markers, progressive scans. The pictures
// mix ramps, edges and noise, so that every coefficient position and code length turns up.
#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace jpeg_test {

using Bytes = std::vector<uint8_t>;

struct Recipe {
  int width = 64, height = 48;
  int components = 3;                             // 3: YCbCr, 1: grey
  int sampling[3][2] = {{2, 2}, {1, 1}, {1, 1}};  // h, v of each component
  int quality = 90;
  bool optimize = false;  // code tables made for the picture instead of the standard ones
  int restartMCUs = 0;    // a restart marker every so many MCUs
  bool progressive = false;
  bool dcScanPerComponent =
      false;  // progressive, each component's DC coefficients in a first scan of its own
  bool arithmetic = false;
  uint32_t seed = 1;  // varies the noise
};

// Sample c (0..components-1) of the picture at x, y.
inline uint8_t sampleAt(const Recipe& r, int x, int y, int c, uint32_t noise) {
  int v = (x * 255) / (r.width > 1 ? r.width - 1 : 1) * (c == 1 ? -1 : 1) +
          (y * 200) / (r.height > 1 ? r.height : 1);
  if (((x / 7) + (y / 5)) % 3 == c % 3) v += 90;  // edges
  v += static_cast<int>(noise % 61) - 30;         // grain
  return static_cast<uint8_t>(((v % 256) + 256) % 256);
}

inline Bytes makeJpeg(const Recipe& r) {
  jpeg_compress_struct encoder;
  jpeg_error_mgr errors;
  encoder.err = jpeg_std_error(&errors);  // the recipes are all valid: an error ends the test program
  jpeg_create_compress(&encoder);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&encoder, &out, &outSize);
  encoder.image_width = static_cast<JDIMENSION>(r.width);
  encoder.image_height = static_cast<JDIMENSION>(r.height);
  encoder.input_components = r.components;
  encoder.in_color_space = r.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, r.quality, TRUE);
  for (int c = 0; c < r.components; ++c) {
    encoder.comp_info[c].h_samp_factor = r.sampling[c][0];
    encoder.comp_info[c].v_samp_factor = r.sampling[c][1];
  }
  encoder.optimize_coding = r.optimize ? TRUE : FALSE;
  encoder.restart_interval = static_cast<unsigned>(r.restartMCUs);
  encoder.arith_code = r.arithmetic ? TRUE : FALSE;
  if (r.progressive) jpeg_simple_progression(&encoder);
  // Per component: its DC without the lowest bit, its AC, then the DC's last bit.
  jpeg_scan_info perComponent[3 * 3];
  if (r.progressive && r.dcScanPerComponent) {
    int n = 0;
    for (const auto& [ss, se, ah, al] :
         {std::array{0, 0, 0, 1}, std::array{1, 63, 0, 0}, std::array{0, 0, 1, 0}})
      for (int c = 0; c < r.components; ++c) {
        jpeg_scan_info& scan = perComponent[n++];
        scan.comps_in_scan = 1;
        scan.component_index[0] = c;
        scan.Ss = ss, scan.Se = se, scan.Ah = ah, scan.Al = al;
      }
    encoder.scan_info = perComponent;
    encoder.num_scans = n;
  }
  jpeg_start_compress(&encoder, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(r.width) * r.components);
  uint32_t noise = r.seed * 2654435761u + 12345;
  while (encoder.next_scanline < encoder.image_height) {
    const int y = static_cast<int>(encoder.next_scanline);
    for (int x = 0; x < r.width; ++x)
      for (int c = 0; c < r.components; ++c) {
        noise = noise * 1664525u + 1013904223u;
        row[static_cast<size_t>(x) * r.components + c] = sampleAt(r, x, y, c, noise >> 8);
      }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  Bytes bytes(out, out + outSize);
  std::free(out);
  return bytes;
}

}  // namespace jpeg_test
