// Builders of small image files for the codec tests: PNG files assembled chunk by chunk (so that any
// field can be made wrong) and EXIF segments for JPEG files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/image.h"

namespace codec_test {

using Bytes = std::vector<uint8_t>;

inline uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline void putBE32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void appendChunk(Bytes& png, const char type[4], const Bytes& data) {
  putBE32(png, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  putBE32(png, crc32(body.data(), body.size()));
}

// A zlib stream holding the data in stored (uncompressed) deflate blocks.
inline Bytes zlibStored(const Bytes& data) {
  Bytes out = {0x78, 0x01};
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(65535, data.size() - pos);
    out.push_back(pos + n == data.size() ? 1 : 0);
    out.push_back(n & 0xFF);
    out.push_back(n >> 8);
    out.push_back(~n & 0xFF);
    out.push_back((~n >> 8) & 0xFF);
    out.insert(out.end(), data.begin() + pos, data.begin() + pos + n);
    pos += n;
  } while (pos < data.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBE32(out, (b << 16) | a);
  return out;
}

struct PngParts {
  uint32_t width, height;
  uint8_t bitDepth, colorType, interlace;
  Bytes scanlines;     // filter byte + packed samples, per row (per pass row when interlaced)
  Bytes palette;       // PLTE contents, when any
  Bytes transparency;  // tRNS contents, when any
  std::vector<std::pair<std::string, Bytes>> extraChunks;  // type and contents, right after the header

  PngParts(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlaced, Bytes rows,
           Bytes plte = {}, Bytes trns = {})
      : width(w),
        height(h),
        bitDepth(depth),
        colorType(type),
        interlace(interlaced),
        scanlines(std::move(rows)),
        palette(std::move(plte)),
        transparency(std::move(trns)) {}
};

inline Bytes makePng(const PngParts& parts) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  putBE32(ihdr, parts.width);
  putBE32(ihdr, parts.height);
  ihdr.insert(ihdr.end(), {parts.bitDepth, parts.colorType, 0, 0, parts.interlace});
  appendChunk(png, "IHDR", ihdr);
  for (const auto& [type, data] : parts.extraChunks) appendChunk(png, type.c_str(), data);
  if (!parts.palette.empty()) appendChunk(png, "PLTE", parts.palette);
  if (!parts.transparency.empty()) appendChunk(png, "tRNS", parts.transparency);
  appendChunk(png, "IDAT", zlibStored(parts.scanlines));
  appendChunk(png, "IEND", {});
  return png;
}

// An APP1 segment (marker included) holding EXIF with one orientation entry of the given type and value.
inline Bytes exifSegment(uint16_t orientation, bool bigEndian = false, uint16_t type = 3) {
  Bytes tiff;
  auto put16 = [&](uint16_t v) {
    if (bigEndian) {
      tiff.push_back(v >> 8);
      tiff.push_back(v & 0xFF);
    } else {
      tiff.push_back(v & 0xFF);
      tiff.push_back(v >> 8);
    }
  };
  auto put32 = [&](uint32_t v) {
    put16(bigEndian ? v >> 16 : v & 0xFFFF);
    put16(bigEndian ? v & 0xFFFF : v >> 16);
  };
  tiff.push_back(bigEndian ? 'M' : 'I');
  tiff.push_back(bigEndian ? 'M' : 'I');
  put16(42);
  put32(8);       // first IFD
  put16(1);       // one entry
  put16(0x0112);  // orientation
  put16(type);
  put32(1);
  put16(orientation);
  put16(0);
  put32(0);  // no next IFD
  const size_t length = 2 + 6 + tiff.size();
  const uint8_t header[] = {
      0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF), 'E', 'x', 'i', 'f',
      0,    0};
  Bytes segment(sizeof header + tiff.size());
  std::memcpy(segment.data(), header, sizeof header);
  std::memcpy(segment.data() + sizeof header, tiff.data(), tiff.size());
  return segment;
}

// The JPEG with the segment inserted right after its start-of-image marker.
inline Bytes withSegment(const Bytes& jpeg, const Bytes& segment) {
  Bytes out(jpeg.size() + segment.size());
  std::memcpy(out.data(), jpeg.data(), 2);
  std::memcpy(out.data() + 2, segment.data(), segment.size());
  std::memcpy(out.data() + 2 + segment.size(), jpeg.data() + 2, jpeg.size() - 2);
  return out;
}

// Stored pixel (x, y) as premultiplied 0xAARRGGBB.
inline uint32_t pixelAt(const gfx::Image& image, int x, int y) {
  cairo_surface_t* s = image.surface();
  const uint8_t* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8) return static_cast<uint32_t>(row[x]) << 24;
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return v;
}

// An image of the given stored size whose pixel (x, y) is pixel(x, y) (premultiplied 0xAARRGGBB).
template <typename F>
gfx::ImagePtr makeImage(int width, int height, F pixel, gfx::Orientation orientation = gfx::Orientation::Up,
                        double scale = 1) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t v = pixel(x, y);
      std::memcpy(data + static_cast<size_t>(y) * stride + 4 * x, &v, 4);
    }
  cairo_surface_mark_dirty(s);
  gfx::ImagePtr image = gfx::Image::fromSurface(s, scale, orientation);
  cairo_surface_destroy(s);
  return image;
}

inline int channel(uint32_t argb, int shift) {
  return static_cast<int>((argb >> shift) & 0xFF);
}

// Largest difference of any channel between two pixels.
inline int pixelDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift < 32; shift += 8)
    d = std::max(d, std::abs(channel(a, shift) - channel(b, shift)));
  return d;
}

}  // namespace codec_test
