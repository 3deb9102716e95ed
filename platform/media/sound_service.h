// Plays short sounds through one SDL audio output, several at once.
//
// Sounds are loaded once (usually at start-up) and played by id. Playing never waits: it hands the sound
// to the mixer, which the audio thread drains. Without an audio output (none present, or SDL cannot open
// one) the failure is logged once and playing does nothing; loading still works.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "platform/media/sound_clip.h"
#include "platform/media/sound_mixer.h"

namespace media {

// 0 is never a valid id.
using SoundEffectId = uint32_t;

class SoundService {
 public:
  static SoundService& shared();

  SoundService();
  ~SoundService();
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  // Reads a WAV file and keeps it for play(). The first load also opens the audio output (main thread).
  tl::expected<SoundEffectId, std::string> loadSound(const std::string& path);
  // From any thread; returns at once. An unknown id does nothing.
  void play(SoundEffectId id);

  bool hasOutput() const;
  size_t playingCount() const { return mixer_.playingCount(); }

 private:
  void openOutput();
  static void fillBuffer(void* service, uint8_t* stream, int length);

  mutable std::mutex mutex_;
  std::vector<SoundClipPtr> sounds_;  // by id - 1
  bool triedOutput_ = false;
  uint32_t device_ = 0;  // SDL audio device, 0 when none is open
  SoundMixer mixer_;
};

}  // namespace media
