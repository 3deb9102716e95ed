#include "platform/media/sound_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace media {

namespace {

// SDL reads a WAV file whose data chunk ends early by quietly dropping the missing frames; a sound effect
// cut short is a damaged file, so such files are refused instead.
void refuseTruncatedWavFiles() {
  static const bool done = SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
  (void)done;
}

}  // namespace

tl::expected<SoundClipPtr, std::string> decodeWav(const uint8_t* bytes, size_t size) {
  if (!bytes || size == 0) return tl::unexpected(std::string("empty sound data"));
  if (size > kMaxWavFileBytes)
    return tl::unexpected("sound data of " + std::to_string(size) + " bytes is too large");
  refuseTruncatedWavFiles();

  SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!stream) return tl::unexpected(std::string("cannot read sound data: ") + SDL_GetError());
  SDL_AudioSpec spec{};
  Uint8* pcm = nullptr;
  Uint32 pcmLength = 0;
  if (!SDL_LoadWAV_RW(stream, 1, &spec, &pcm, &pcmLength)) {
    return tl::unexpected(std::string("not a readable WAV file: ") + SDL_GetError());
  }
  const size_t bytesPerFrame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  if (bytesPerFrame == 0 || spec.freq <= 0) {
    SDL_FreeWAV(pcm);
    return tl::unexpected(std::string("WAV file without a usable sample format"));
  }
  const double seconds = static_cast<double>(pcmLength / bytesPerFrame) / spec.freq;
  if (seconds > kMaxClipSeconds) {
    SDL_FreeWAV(pcm);
    return tl::unexpected("sound of " + std::to_string(seconds) + " s is too long");
  }

  SDL_AudioCVT conversion;
  const int built = SDL_BuildAudioCVT(&conversion, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                      kMixChannels, kMixRate);
  if (built < 0) {
    SDL_FreeWAV(pcm);
    return tl::unexpected(std::string("cannot convert the sound: ") + SDL_GetError());
  }
  std::vector<Uint8> buffer(static_cast<size_t>(pcmLength) * std::max(1, conversion.len_mult));
  memcpy(buffer.data(), pcm, pcmLength);
  SDL_FreeWAV(pcm);
  size_t convertedLength = pcmLength;
  if (built == 1) {
    conversion.buf = buffer.data();
    conversion.len = static_cast<int>(pcmLength);
    if (SDL_ConvertAudio(&conversion) != 0) {
      return tl::unexpected(std::string("cannot convert the sound: ") + SDL_GetError());
    }
    convertedLength = static_cast<size_t>(conversion.len_cvt);
  }

  auto clip = std::make_shared<SoundClip>();
  const size_t frames = convertedLength / (sizeof(float) * kMixChannels);
  clip->samples.resize(frames * kMixChannels);
  memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(float));
  return clip;
}

tl::expected<SoundClipPtr, std::string> loadWavFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return tl::unexpected("cannot open " + path);
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0) return tl::unexpected("cannot read " + path);
  if (static_cast<size_t>(size) > kMaxWavFileBytes) return tl::unexpected(path + " is too large for a sound");
  file.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return tl::unexpected("cannot read " + path);
  auto clip = decodeWav(bytes.data(), bytes.size());
  if (!clip) return tl::unexpected(path + ": " + clip.error());
  return clip;
}

}  // namespace media
