// A short sound decoded into memory, in the one format the mixer plays: 32-bit float samples, two
// interleaved channels, 44100 frames a second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tl/expected.hpp>

namespace media {

inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

struct SoundClip {
  std::vector<float> samples;  // frameCount() * kMixChannels values in -1 ... 1
  size_t frameCount() const { return samples.size() / kMixChannels; }
  double duration() const { return static_cast<double>(frameCount()) / kMixRate; }
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

// Files larger than this, or longer than kMaxClipSeconds once decoded, are refused: sound effects are short
// and are all held in memory.
inline constexpr size_t kMaxWavFileBytes = 16 * 1024 * 1024;
inline constexpr double kMaxClipSeconds = 30;

// WAV data in any encoding SDL reads (PCM 8/16/24/32-bit, float, ADPCM, mu-law, A-law), any rate and any
// channel count, converted to the mixer's format. A truncated or damaged file is refused with the reason.
tl::expected<SoundClipPtr, std::string> decodeWav(const uint8_t* bytes, size_t size);
tl::expected<SoundClipPtr, std::string> loadWavFile(const std::string& path);

}  // namespace media
