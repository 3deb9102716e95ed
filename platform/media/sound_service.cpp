#include "platform/media/sound_service.h"

#include <SDL.h>

#include <utility>

#include "platform/core/log.h"

namespace media {

namespace {

// About 23 ms at 44100 Hz: short enough that a sound starts promptly.
constexpr Uint16 kBufferFrames = 1024;

}  // namespace

SoundService& SoundService::shared() {
  static SoundService service;
  return service;
}

SoundService::SoundService() = default;

SoundService::~SoundService() {
  // Closing stops the audio thread before the mixer it calls into goes away.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (triedOutput_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundService::openOutput() {
  triedOutput_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    core::log("Sound output unavailable, sounds stay silent: %s", SDL_GetError());
    return;
  }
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
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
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
  SoundClipPtr clip;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (device_ == 0 || id == 0 || id > sounds_.size()) return;
    clip = sounds_[id - 1];
  }
  mixer_.start(std::move(clip));
}

bool SoundService::hasOutput() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_ != 0;
}

void SoundService::fillBuffer(void* service, uint8_t* stream, int length) {
  auto* self = static_cast<SoundService*>(service);
  const size_t frames = static_cast<size_t>(length) / (sizeof(float) * kMixChannels);
  self->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace media
