#include "platform/media/sound_service.h"

#include <SDL.h>

#include <utility>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"

namespace media {

namespace {

// About 23 ms at 44100 Hz: short enough that a sound starts promptly.
constexpr Uint16 kBufferFrames = 1024;

}  // namespace

SoundService::SoundService() = default;

SoundService::~SoundService() {
  // Closing stops the audio thread before the mixer it calls into goes away.
  std::lock_guard<std::mutex> lock(mutex_);
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (triedOutput_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundService::openOutput() {
  triedOutput_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    core::log("Sound output unavailable, sounds stay silent: %s", SDL_GetError());
    return;
  }
  available_ = openDevice();
}

bool SoundService::openDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kMixRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kMixChannels;
  wanted.samples = kBufferFrames;
  wanted.callback = &SoundService::fillBuffer;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer keeps one format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    core::log("Sound output unavailable, sounds stay silent: %s", SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

tl::expected<SoundEffectId, std::string> SoundService::loadSound(const std::string& path) {
  auto clip = loadWavFile(path);
  if (!clip) return tl::unexpected(clip.error());
  std::lock_guard<std::mutex> lock(mutex_);
  if (!triedOutput_) openOutput();
  sounds_.push_back(std::move(*clip));
  return static_cast<SoundEffectId>(sounds_.size());
}

void SoundService::play(SoundEffectId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!available_ || id == 0 || id > sounds_.size()) return;
  if (device_ == 0 && !openDevice()) return;
  // Started and counted under the lock, so that a close deciding on silence cannot come between. Counted
  // after the start: an audio thread that sees the new count also sees the sound.
  mixer_.start(sounds_[id - 1]);
  ++playsStarted_;
}

bool SoundService::hasOutput() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return available_;
}

bool SoundService::isOutputOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_ != 0;
}

void SoundService::reportSilence(uint64_t plays) {
  std::weak_ptr<bool> alive = alive_;
  core::RunLoop::main().post([this, alive, plays] {
    if (!alive.lock()) return;
    core::RunLoop::main().scheduleTimer(kCloseAfterSilence, false, [this, alive, plays] {
      if (alive.lock()) closeIfSilent(plays);
    });
  });
}

void SoundService::closeIfSilent(uint64_t plays) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A later play has its own silence, reported when it falls.
  if (device_ == 0 || playsStarted_ != plays || mixer_.playingCount() > 0) return;
  // The audio thread never takes mutex_, so closing (which waits for that thread) cannot deadlock.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SoundService::fillBuffer(void* service, uint8_t* stream, int length) {
  auto* self = static_cast<SoundService*>(service);
  const size_t frames = static_cast<size_t>(length) / (sizeof(float) * kMixChannels);
  // Read before mixing: silence after this count means every sound it counts has ended.
  const uint64_t plays = self->playsStarted_;
  self->mixer_.mix(reinterpret_cast<float*>(stream), frames);
  if (self->mixer_.playingCount() == 0 && self->silenceReportedFor_ != plays) {
    self->silenceReportedFor_ = plays;
    self->reportSilence(plays);
  }
}

}  // namespace media
