// Builds WAV files byte by byte, so tests can make well-formed and damaged ones alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_media {

struct WavFields {
  uint16_t formatTag = 1;  // PCM
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::vector<uint8_t> data;
  // When set, the data chunk claims this many bytes whatever it holds.
  int64_t declaredDataBytes = -1;
};

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Byte by byte: GCC 12 at -O3 warns wrongly (-Wstringop-overflow) about inserting the range into a
// vector that may be empty.
inline void putText(std::vector<uint8_t>& out, const char* fourCC) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(fourCC[i]));
}

inline std::vector<uint8_t> wavBytes(const WavFields& f) {
  const uint32_t dataBytes = f.declaredDataBytes >= 0 ? static_cast<uint32_t>(f.declaredDataBytes)
                                                      : static_cast<uint32_t>(f.data.size());
  const uint16_t blockAlign = static_cast<uint16_t>(f.channels * f.bits / 8);
  std::vector<uint8_t> out;
  putText(out, "RIFF");
  put32(out, 36 + dataBytes);
  putText(out, "WAVE");
  putText(out, "fmt ");
  put32(out, 16);
  put16(out, f.formatTag);
  put16(out, f.channels);
  put32(out, f.rate);
  put32(out, f.rate * blockAlign);
  put16(out, blockAlign);
  put16(out, f.bits);
  putText(out, "data");
  put32(out, dataBytes);
  out.insert(out.end(), f.data.begin(), f.data.end());
  return out;
}

// n frames of a 16-bit square wave at the given level (0 ... 32767), on every channel.
inline std::vector<uint8_t> squareWave16(size_t frames, uint16_t channels, int16_t level) {
  std::vector<uint8_t> data;
  for (size_t i = 0; i < frames; ++i) {
    const int16_t v = (i / 50) % 2 ? level : static_cast<int16_t>(-level);
    for (uint16_t c = 0; c < channels; ++c) put16(data, static_cast<uint16_t>(v));
  }
  return data;
}

}  // namespace testing_media
