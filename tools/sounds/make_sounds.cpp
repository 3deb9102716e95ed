// Synthesises the application's eight sound effects and writes them into a folder.
//
// Usage: make_sounds <output folder>
//
// Each effect is written as "<name>.caf", the file name and type the application looks its sounds up by;
// the content is WAV (16-bit mono PCM at 22050 Hz), which the sound service reads. Every sound is made
// from a fixed seed, so the same build makes the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

Samples silence(double seconds) {
  return Samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
}

// A small deterministic noise source (xorshift), uniform in -1 ... 1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483647.5 - 1.0;
  }

 private:
  uint32_t state_;
};

// A state-variable filter; its band-pass output picks the noise around a centre frequency.
class BandPass {
 public:
  double process(double input, double centre, double q) {
    const double f = 2 * std::sin(std::numbers::pi * std::min(centre, kRate / 6.0) / kRate);
    low_ += f * band_;
    const double high = input - low_ - band_ / q;
    band_ += f * high;
    return band_;
  }

 private:
  double low_ = 0, band_ = 0;
};

// A one-pole low-pass filter.
class LowPass {
 public:
  double process(double input, double cutoff) {
    const double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
    state_ += a * (input - state_);
    return state_;
  }

 private:
  double state_ = 0;
};

// Adds `sound` into `mix` from `offsetSeconds` on.
void addAt(Samples& mix, const Samples& sound, double offsetSeconds) {
  const size_t offset = static_cast<size_t>(std::lround(offsetSeconds * kRate));
  if (mix.size() < offset + sound.size()) mix.resize(offset + sound.size(), 0.0);
  for (size_t i = 0; i < sound.size(); ++i) mix[offset + i] += sound[i];
}

// Short linear ramps at both ends, so no sound starts or stops with a step.
void softenEnds(Samples& s, double seconds = 0.003) {
  const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < n; ++i) {
    const double gain = static_cast<double>(i) / n;
    s[i] *= gain;
    s[s.size() - 1 - i] *= gain;
  }
}

void normalise(Samples& s, double peak) {
  double largest = 0;
  for (double v : s) largest = std::max(largest, std::abs(v));
  if (largest > 0) {
    for (double& v : s) v *= peak / largest;
  }
}

// A burst of noise band-passed around `centre`, starting at once and dying away with time constant `decay`.
Samples noiseBurst(Noise& noise, double seconds, double centre, double q, double decay) {
  Samples s = silence(seconds);
  BandPass filter;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = filter.process(noise.next(), centre, q) * std::exp(-t / decay);
  }
  return s;
}

// A decaying sine whose pitch glides from `from` to `to` (Hz) over the sound.
Samples decayingTone(double seconds, double from, double to, double decay) {
  Samples s = silence(seconds);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double frequency = from + (to - from) * (t / seconds);
    phase += kTwoPi * frequency / kRate;
    s[i] = std::sin(phase) * std::exp(-t / decay);
  }
  return s;
}

// shake: a rattle, six short bursts of bright noise at an uneven beat, loud and soft in turn.
Samples makeShake() {
  Noise noise(0x5EED01);
  Samples mix = silence(0.42);
  const double starts[] = {0.0, 0.055, 0.125, 0.18, 0.255, 0.31};
  for (int i = 0; i < 6; ++i) {
    Samples burst = noiseBurst(noise, 0.06, 2600 + 500 * (i % 3), 1.2, 0.012);
    for (double& v : burst) v *= (i % 2) ? 0.6 : 1.0;
    addAt(mix, burst, starts[i]);
  }
  return mix;
}

// page: a soft paper swish, low-passed noise whose brightness and level swell and fall.
Samples makePage() {
  Noise noise(0x5EED02);
  Samples s = silence(0.34);
  LowPass first, second;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = static_cast<double>(i) / s.size();  // 0 ... 1 over the sound
    const double swell = std::pow(std::sin(std::numbers::pi * x), 2);
    const double cutoff = 600 + 2000 * swell;
    s[i] = second.process(first.process(noise.next(), cutoff), cutoff) * swell;
  }
  return s;
}

// mail: a rising whoosh, noise through a resonant band (two filters deep) sweeping from 300 Hz to 3000 Hz.
Samples makeMail() {
  Noise noise(0x5EED03);
  Samples s = silence(0.45);
  BandPass first, second;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = static_cast<double>(i) / s.size();
    const double centre = 300 * std::pow(10.0, x);  // 300 Hz to 3 kHz, evenly in pitch
    const double envelope = std::sin(std::numbers::pi * std::pow(x, 0.7));
    s[i] = second.process(first.process(noise.next(), centre, 3.0), centre, 3.0) * envelope;
  }
  return s;
}

// pinkingRandom: two scissor snips, each a sharp high click with a short metallic ring.
Samples makePinkingRandom() {
  Noise noise(0x5EED04);
  Samples mix = silence(0.3);
  for (double start : {0.0, 0.14}) {
    Samples snip = noiseBurst(noise, 0.02, 5000, 1.5, 0.004);
    Samples ring = decayingTone(0.08, 3300, 3100, 0.018);
    for (double& v : ring) v *= 0.35;
    addAt(snip, ring, 0.002);
    addAt(mix, snip, start);
  }
  return mix;
}

// photoRandom: a shutter, a click pair (open and close) each with a short low-mid thud.
Samples makePhotoRandom() {
  Noise noise(0x5EED05);
  Samples mix = silence(0.24);
  for (double start : {0.0, 0.09}) {
    Samples click = noiseBurst(noise, 0.012, 3500, 0.8, 0.0025);
    Samples thud = decayingTone(0.05, 950, 700, 0.01);
    for (double& v : thud) v *= 0.6;
    addAt(click, thud, 0.0);
    addAt(mix, click, start);
  }
  return mix;
}

// error: a low double buzz, two short bursts of a 110 Hz square-like tone (odd harmonics up to 3 kHz).
Samples makeError() {
  Samples mix;
  for (double start : {0.0, 0.18}) {
    Samples buzz = silence(0.13);
    for (size_t i = 0; i < buzz.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      double v = 0;
      for (int harmonic = 1; harmonic * 110 < 3000; harmonic += 2) {
        v += std::sin(kTwoPi * 110 * harmonic * t) / harmonic;
      }
      buzz[i] = v;
    }
    softenEnds(buzz, 0.006);
    addAt(mix, buzz, start);
  }
  return mix;
}

// justComplete: a bright two-note chime, C6 then G6, each a bell-like tone with a slight inharmonic partial.
Samples makeJustComplete() {
  Samples mix = silence(0.48);
  const double notes[] = {1046.5, 1568.0};
  for (int n = 0; n < 2; ++n) {
    const double start = n * 0.12;
    Samples note = silence(0.48 - start);
    for (size_t i = 0; i < note.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double f = notes[n];
      note[i] = (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t) * std::exp(-t / 0.05) +
                 0.12 * std::sin(kTwoPi * 2.76 * f * t) * std::exp(-t / 0.03)) *
                std::exp(-t / 0.14);
    }
    softenEnds(note, 0.004);  // a struck start, but no click
    addAt(mix, note, start);
  }
  return mix;
}

// selectTheme: a short pop, a pitch drop from 1200 Hz to 350 Hz with a tiny click on top.
Samples makeSelectTheme() {
  Noise noise(0x5EED08);
  Samples s = decayingTone(0.08, 1200, 350, 0.02);
  Samples click = noiseBurst(noise, 0.004, 4000, 0.7, 0.001);
  for (double& v : click) v *= 0.4;
  addAt(s, click, 0.0);
  return s;
}

bool writeWav(const std::string& path, const Samples& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0, 1.0) * 32767));
  }
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
  std::vector<uint8_t> file;
  const auto text = [&file](const char* s) { file.insert(file.end(), s, s + 4); };
  const auto u32 = [&file](uint32_t v) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&file](uint16_t v) {
    file.push_back(static_cast<uint8_t>(v));
    file.push_back(static_cast<uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);  // bytes per second
  u16(2);          // bytes per frame
  u16(16);         // bits per sample
  text("data");
  u32(dataBytes);
  for (int16_t v : pcm) u16(static_cast<uint16_t>(v));

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

struct Effect {
  const char* name;  // the application's name for it
  double peak;       // loudest sample, as a fraction of full scale
  std::function<Samples()> make;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const Effect effects[] = {
      {"shake", 0.7, makeShake},
      {"page", 0.4, makePage},
      {"mail", 0.6, makeMail},
      {"pinkingRandom", 0.6, makePinkingRandom},
      {"photoRandom", 0.7, makePhotoRandom},
      {"error", 0.6, makeError},
      {"justComplete", 0.6, makeJustComplete},
      {"selectTheme", 0.6, makeSelectTheme},
  };
  for (const Effect& effect : effects) {
    Samples samples = effect.make();
    softenEnds(samples, 0.001);
    normalise(samples, effect.peak);
    const std::string path = folder + "/" + effect.name + ".caf";
    if (!writeWav(path, samples)) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
