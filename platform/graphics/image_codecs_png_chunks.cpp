#include "platform/graphics/image_codecs_png_chunks.h"

#include <cstdio>
#include <cstring>

namespace gfx::codecs {

namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kChunkOverhead = 12;  // length, type and checksum
// Deflate packs at most 258 bytes into 2 bits (a one-bit length code and a one-bit distance code).
constexpr uint64_t kMaxDeflateRatio = 1032;

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool isLetter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Ancillary chunks that change the decoded pixels: transparency, gamma and the colour space.
bool isKeptAncillary(const uint8_t* type) {
  static const char* const kept[] = {"tRNS", "gAMA", "cHRM", "sRGB"};
  for (const char* k : kept)
    if (std::memcmp(type, k, 4) == 0) return true;
  return false;
}

// Bytes of filtered rows a picture needs before compression (a lower bound for interlaced pictures);
// 0 when the header is one libpng refuses anyway.
uint64_t rawImageBytes(const uint8_t* header) {
  const uint64_t width = be32(header), height = be32(header + 4);
  const int depth = header[8], colourType = header[9], interlace = header[12];
  int channels = 0;
  switch (colourType) {
    case 0:
    case 3:
      channels = 1;
      break;
    case 2:
      channels = 3;
      break;
    case 4:
      channels = 2;
      break;
    case 6:
      channels = 4;
      break;
    default:
      return 0;
  }
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return 0;
  const uint64_t bitsPerPixel = static_cast<uint64_t>(depth) * channels;
  if (interlace) return width * height * bitsPerPixel / 8;
  return height * (1 + (width * bitsPerPixel + 7) / 8);
}

std::string chunkName(const uint8_t* type) {
  std::string name;
  for (int i = 0; i < 4; ++i) name += isLetter(type[i]) ? static_cast<char>(type[i]) : '?';
  return name;
}

}  // namespace

ScreenedPng screenPng(const uint8_t* bytes, size_t size) {
  ScreenedPng result;
  char message[200];
  uint64_t imageDataBytes = 0, rawBytes = 0;
  bool leavesOut = false;
  size_t pos = kSignatureSize;
  for (bool ended = false; !ended;) {
    if (size - pos < kChunkOverhead) {
      result.error = "truncated PNG data (the file ends before its end chunk)";
      return result;
    }
    const uint32_t length = be32(bytes + pos);
    const uint8_t* type = bytes + pos + 4;
    if (length > 0x7FFFFFFFu || !isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) ||
        !isLetter(type[3])) {
      result.error = "corrupt PNG data (a chunk header is damaged)";
      return result;
    }
    if (length > size - pos - kChunkOverhead) {
      std::snprintf(message, sizeof message,
                    "truncated PNG data (chunk \"%s\" claims %u bytes; %zu are left)",
                    chunkName(type).c_str(), length, size - pos - kChunkOverhead);
      result.error = message;
      return result;
    }
    if (pos == kSignatureSize && std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
      result.width = be32(type + 4);
      result.height = be32(type + 8);
      rawBytes = rawImageBytes(type + 4);
    }
    if (std::memcmp(type, "IDAT", 4) == 0) imageDataBytes += length;
    ended = std::memcmp(type, "IEND", 4) == 0;
    const bool ancillary = type[0] >= 'a';
    if (ancillary && !isKeptAncillary(type)) leavesOut = true;
    pos += kChunkOverhead + length;
  }
  // The zlib stream has a few bytes of framing besides the deflate data.
  if (rawBytes > (imageDataBytes + 16) * kMaxDeflateRatio) {
    std::snprintf(message, sizeof message,
                  "truncated PNG data (%llu bytes of image data cannot hold the %llu bytes of the picture)",
                  static_cast<unsigned long long>(imageDataBytes), static_cast<unsigned long long>(rawBytes));
    result.error = message;
    return result;
  }
  if (!leavesOut) return result;
  result.bytes.resize(pos);
  std::memcpy(result.bytes.data(), bytes, kSignatureSize);
  size_t kept = kSignatureSize;
  for (size_t at = kSignatureSize; at < pos;) {
    const size_t chunkSize = kChunkOverhead + be32(bytes + at);
    const uint8_t* type = bytes + at + 4;
    if (type[0] < 'a' || isKeptAncillary(type)) {
      std::memcpy(result.bytes.data() + kept, bytes + at, chunkSize);
      kept += chunkSize;
    }
    at += chunkSize;
  }
  result.bytes.resize(kept);
  return result;
}

}  // namespace gfx::codecs
