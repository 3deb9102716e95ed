// Plays short sounds through one SDL audio output, several at once.
//
// Sounds are loaded once (usually at start-up) and played by id. Playing never waits: it hands the sound
// to the mixer, which the audio thread drains. Without an audio output (none present, or SDL cannot open
// one) the failure is logged once and playing does nothing; loading still works.
//
// An open output keeps its audio thread waking for every buffer, silent or not, so the device is closed
// once nothing has played for kCloseAfterSilence seconds (the main run loop does it) and opened again by the
// next play(). The wait counts from the end of the last sound: plays are numbered, the audio thread reports
// each number's silence once, and a close is dropped if another play came after the silence it waited on.
#pragma once

#include <atomic>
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
  SoundService();
  ~SoundService();
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  // Reads a WAV file and keeps it for play(). The first load also opens the audio output (main thread).
  tl::expected<SoundEffectId, std::string> loadSound(const std::string& path);
  // From any thread; returns at once. An unknown id does nothing.
  void play(SoundEffectId id);

  static constexpr double kCloseAfterSilence = 2.0;

  // Whether sounds can be heard: an output was opened (it may be closed while silent).
  bool hasOutput() const;
  // Whether the output device is open right now.
  bool isOutputOpen() const;
  size_t playingCount() const { return mixer_.playingCount(); }

 private:
  void openOutput();
  bool openDevice();  // with mutex_ held
  // Audio thread: the mixer has fallen silent after play number `plays`; asks the main loop to close the
  // device later.
  void reportSilence(uint64_t plays);
  void closeIfSilent(uint64_t plays);
  static void fillBuffer(void* service, uint8_t* stream, int length);

  mutable std::mutex mutex_;
  std::vector<SoundClipPtr> sounds_;  // by id - 1
  bool triedOutput_ = false;
  bool available_ = false;  // an output could be opened
  uint32_t device_ = 0;     // SDL audio device, 0 while none is open
  std::atomic<uint64_t> playsStarted_{0};
  // Audio thread only: the play count whose silence was last reported (none at first, so the silence of a
  // freshly opened output is reported too).
  uint64_t silenceReportedFor_ = UINT64_MAX;
  // Posted work holds this weakly: a service may end before the main loop runs it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  SoundMixer mixer_;
};

}  // namespace media
