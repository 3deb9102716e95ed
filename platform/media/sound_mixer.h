// Mixes the clips that are playing into the audio device's buffer. Clips are started from any thread; the
// audio thread mixes. Both hold the lock only for the moment of a list change or one buffer's mixing.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/media/sound_clip.h"

namespace media {

class SoundMixer {
 public:
  // More clips than this at once would only be noise; a new one then takes the place of the oldest.
  static constexpr size_t kMaxVoices = 16;

  void start(SoundClipPtr clip);
  // Fills frames * kMixChannels samples: the sum of the playing clips, held within -1 ... 1. Clips that
  // reach their end are dropped.
  void mix(float* out, size_t frames);
  size_t playingCount() const;

 private:
  struct Voice {
    SoundClipPtr clip;
    size_t position = 0;  // in samples
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;  // oldest first
};

}  // namespace media
