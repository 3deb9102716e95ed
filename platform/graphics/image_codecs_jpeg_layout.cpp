#include "platform/graphics/image_codecs_jpeg_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace gfx::codecs {

namespace {

size_t be16(const uint8_t* p) {
  return (static_cast<size_t>(p[0]) << 8) | p[1];
}

bool isStartOfFrame(uint8_t marker) {
  // C0..CF except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void readFrame(uint8_t marker, const uint8_t* segment, size_t size, JpegLayout& layout) {
  if (layout.hasFrame || size < 6) return;  // the decoder refuses a second frame header itself
  layout.hasFrame = true;
  layout.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
  layout.arithmetic = marker >= 0xC9;
  layout.height = static_cast<int>(be16(segment + 1));
  layout.width = static_cast<int>(be16(segment + 3));
  const int count = segment[5];
  if (count > JpegLayout::kMaxComponents || size < 6 + 3 * static_cast<size_t>(count)) return;
  layout.componentCount = count;
  for (int i = 0; i < count; ++i) {
    const uint8_t* c = segment + 6 + 3 * i;
    layout.components[i] = {c[0], c[1] >> 4, c[1] & 15, false};
  }
}

void readScanHeader(const uint8_t* segment, size_t size, JpegLayout& layout) {
  ++layout.scans;
  if (size < 1) return;
  const int count = segment[0];
  if (size < 1 + 2 * static_cast<size_t>(count) + 3) return;
  if (layout.scans == 1) layout.firstScanComponents = count;
  const bool codesDC = segment[1 + 2 * count] == 0;  // spectral selection starts at the DC coefficient
  if (!codesDC) return;
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < layout.componentCount; ++k)
      if (layout.components[k].id == segment[1 + 2 * i]) layout.components[k].dcCoded = true;
  }
}

// Steps over the entropy-coded data that follows a scan header, counting it, up to the next marker other
// than a restart marker. Returns the position of that marker (or the end of the data).
size_t skipCodedData(const uint8_t* bytes, size_t size, size_t pos, JpegLayout& layout) {
  const size_t start = pos;
  while (pos < size) {
    const void* found = std::memchr(bytes + pos, 0xFF, size - pos);
    if (!found) {
      pos = size;
      break;
    }
    const JpegAfterFF after = readAfterFF(static_cast<const uint8_t*>(found), bytes + size);
    if (after.code < 0) {
      pos = size;
      break;
    }
    const auto next = static_cast<size_t>(after.next - bytes);
    if (after.code == 0x00 || (after.code >= 0xD0 && after.code <= 0xD7)) {  // stuffed byte, restart marker
      pos = next;
      continue;
    }
    pos = next - 2;  // the marker starts at the last 0xFF before its code
    break;
  }
  layout.codedBytes += pos - start;
  return pos;
}

// Pixel size of a component (after its subsampling) along one axis.
int64_t componentExtent(int extent, int factor, int maxFactor) {
  return (static_cast<int64_t>(extent) * factor + maxFactor - 1) / maxFactor;
}

int64_t blocksOf(int64_t pixels) {
  return (pixels + 7) / 8;
}

struct MaxFactors {
  int h = 0, v = 0;
  bool valid = false;
};
MaxFactors maxFactorsOf(const JpegLayout& layout) {
  MaxFactors m;
  for (int i = 0; i < layout.componentCount; ++i) {
    const JpegLayout::Component& c = layout.components[i];
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) return m;  // the decoder reports bad factors
    m.h = std::max(m.h, c.h);
    m.v = std::max(m.v, c.v);
  }
  m.valid = layout.componentCount > 0;
  return m;
}

}  // namespace

JpegLayout readJpegLayout(const uint8_t* bytes, size_t size, bool untilFirstScan) {
  JpegLayout layout;
  size_t pos = 2;  // after the start-of-image marker
  while (bytes && pos + 2 <= size) {
    if (bytes[pos] != 0xFF) break;
    const uint8_t marker = bytes[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    pos += 2;
    if (marker == 0xD9) {  // end of image
      layout.ended = true;
      break;
    }
    // Markers without a segment: start of image, restart markers, TEM.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (pos + 2 > size) break;
    const size_t length = be16(bytes + pos);
    if (length < 2 || pos + length > size) break;
    const uint8_t* segment = bytes + pos + 2;
    const size_t segmentSize = length - 2;
    pos += length;
    if (isStartOfFrame(marker)) {
      readFrame(marker, segment, segmentSize, layout);
    } else if (marker == 0xDA) {
      readScanHeader(segment, segmentSize, layout);
      if (untilFirstScan) break;
      pos = skipCodedData(bytes, size, pos, layout);
    } else if (marker == 0xE1 && !layout.exif && segmentSize >= 6 &&
               std::memcmp(segment, "Exif\0\0", 6) == 0) {
      layout.exif = segment;
      layout.exifSize = segmentSize;
    }
  }
  return layout;
}

bool keepsEveryCoefficient(const JpegLayout& layout) {
  return layout.progressive || layout.firstScanComponents < layout.componentCount;
}

int64_t jpegCoefficientBytes(const JpegLayout& layout) {
  const MaxFactors max = maxFactorsOf(layout);
  if (!max.valid || !keepsEveryCoefficient(layout)) return 0;
  int64_t bytes = 0;
  for (int i = 0; i < layout.componentCount; ++i) {
    const JpegLayout::Component& c = layout.components[i];
    // The decoder rounds each component's blocks up to whole sampling units.
    const int64_t across = (blocksOf(componentExtent(layout.width, c.h, max.h)) + c.h - 1) / c.h * c.h;
    const int64_t down = (blocksOf(componentExtent(layout.height, c.v, max.v)) + c.v - 1) / c.v * c.v;
    bytes += across * down * 64 * 2;  // 64 coefficients of two bytes per block
  }
  return bytes;
}

std::string checkJpegLayout(const JpegLayout& layout) {
  char message[240];
  if (layout.scans > kMaxJpegScans) {
    std::snprintf(message, sizeof message, "corrupt JPEG data (%d scans; a picture has at most %d)",
                  layout.scans, kMaxJpegScans);
    return message;
  }
  const MaxFactors max = maxFactorsOf(layout);
  if (!layout.hasFrame || layout.width <= 0 || layout.height <= 0 || !max.valid) return {};
  // Each 8 x 8 block of a component needs at least one bit in the scan that codes its DC coefficient
  // with Huffman codes (a one-bit code is the shortest there is). Arithmetic coding can code a flat
  // picture in far less, so there only a generous bound of one bit per 64 blocks is asked for.
  int64_t blocks = 0;
  for (int i = 0; i < layout.componentCount; ++i) {
    const JpegLayout::Component& c = layout.components[i];
    if (!c.dcCoded) continue;
    blocks += blocksOf(componentExtent(layout.width, c.h, max.h)) *
              blocksOf(componentExtent(layout.height, c.v, max.v));
  }
  const uint64_t bitsPerBlock64 = layout.arithmetic ? 1 : 64;  // in 1/64 bits
  if (static_cast<uint64_t>(blocks) * bitsPerBlock64 > layout.codedBytes * 8 * 64) {
    std::snprintf(message, sizeof message,
                  "truncated JPEG data (%llu bytes of picture data cannot hold %d x %d pixels)",
                  static_cast<unsigned long long>(layout.codedBytes), layout.width, layout.height);
    return message;
  }
  const int64_t coefficients = jpegCoefficientBytes(layout);
  if (coefficients > kMaxJpegCoefficientBytes) {
    std::snprintf(message, sizeof message,
                  "JPEG image is too large to decode (%d x %d pixels in %d components need %lld MB of "
                  "coefficients; the limit is %lld MB)",
                  layout.width, layout.height, layout.componentCount,
                  static_cast<long long>(coefficients >> 20),
                  static_cast<long long>(kMaxJpegCoefficientBytes >> 20));
    return message;
  }
  return {};
}

}  // namespace gfx::codecs
