#include "platform/media/sound_mixer.h"

#include <algorithm>
#include <utility>

namespace media {

void SoundMixer::start(SoundClipPtr clip) {
  if (!clip || clip->samples.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back(Voice{std::move(clip), 0});
}

void SoundMixer::mix(float* out, size_t frames) {
  const size_t count = frames * kMixChannels;
  std::fill(out, out + count, 0.0f);
  std::vector<SoundClipPtr> finished;  // released after the lock, away from the audio path's hot loop
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& voice : voices_) {
      const std::vector<float>& samples = voice.clip->samples;
      const size_t n = std::min(count, samples.size() - voice.position);
      for (size_t i = 0; i < n; ++i) out[i] += samples[voice.position + i];
      voice.position += n;
    }
    auto end = std::remove_if(voices_.begin(), voices_.end(), [&finished](Voice& voice) {
      if (voice.position < voice.clip->samples.size()) return false;
      finished.push_back(std::move(voice.clip));
      return true;
    });
    voices_.erase(end, voices_.end());
  }
  for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

size_t SoundMixer::playingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

}  // namespace media
