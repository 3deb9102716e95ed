#include "platform/media/sound_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "wav_bytes.h"

namespace {

using media::decodeWav;
using testing_media::wavBytes;
using testing_media::WavFields;

float peakOf(const media::SoundClip& clip) {
  float peak = 0;
  for (float v : clip.samples) peak = std::max(peak, std::abs(v));
  return peak;
}

float rmsOf(const media::SoundClip& clip) {
  double sum = 0;
  for (float v : clip.samples) sum += v * v;
  return clip.samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / clip.samples.size()));
}

TEST(SoundClip, EveryBundledEffectLoadsShortAndAudible) {
  for (const char* name :
       {"shake", "page", "mail", "pinkingRandom", "photoRandom", "error", "justComplete", "selectTheme"}) {
    const std::string path = std::string(QUILT_BUNDLE_DIR) + "/" + name + ".caf";
    const auto clip = media::loadWavFile(path);
    ASSERT_TRUE(clip.has_value()) << name << ": " << clip.error();
    EXPECT_GT((*clip)->duration(), 0.05) << name;
    EXPECT_LT((*clip)->duration(), 0.5) << name;
    EXPECT_GT(peakOf(**clip), 0.3f) << name;
    EXPECT_LE(peakOf(**clip), 0.75f) << name;
  }
}

TEST(SoundClip, ConvertsAnyLayoutToTheMixFormat) {
  const struct {
    const char* label;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
  } cases[] = {
      {"16-bit mono 22050 Hz", 1, 22050, 16},
      {"16-bit stereo 44100 Hz", 2, 44100, 16},
      {"8-bit mono 11025 Hz", 1, 11025, 8},
  };
  for (const auto& c : cases) {
    WavFields fields;
    fields.channels = c.channels;
    fields.rate = c.rate;
    fields.bits = c.bits;
    const size_t frames = c.rate / 4;  // a quarter of a second
    if (c.bits == 16) {
      fields.data = testing_media::squareWave16(frames, c.channels, 16384);
    } else {
      for (size_t i = 0; i < frames; ++i)
        fields.data.push_back((i / 25) % 2 ? 192 : 64);  // unsigned, level 0.5
    }
    const auto bytes = wavBytes(fields);
    const auto clip = decodeWav(bytes.data(), bytes.size());
    ASSERT_TRUE(clip.has_value()) << c.label << ": " << clip.error();
    EXPECT_NEAR((*clip)->duration(), 0.25, 0.01) << c.label;
    EXPECT_EQ((*clip)->samples.size() % media::kMixChannels, 0u) << c.label;
    EXPECT_NEAR(rmsOf(**clip), 0.5f, 0.03f) << c.label;  // a square wave keeps its level through resampling
  }
}

TEST(SoundClip, RefusesDamagedAndHostileData) {
  const auto good = [] {
    WavFields f;
    f.data = testing_media::squareWave16(2000, 1, 1000);
    return f;
  };
  std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
  {
    WavFields f = good();
    f.declaredDataBytes = static_cast<int64_t>(f.data.size()) + 2000;  // data chunk cut short
    cases.emplace_back("truncated data", wavBytes(f));
  }
  {
    auto bytes = wavBytes(good());
    bytes.resize(30);  // ends inside the format chunk
    cases.emplace_back("truncated header", bytes);
  }
  {
    WavFields f = good();
    f.channels = 0;
    cases.emplace_back("no channels", wavBytes(f));
  }
  {
    WavFields f = good();
    f.bits = 0;
    cases.emplace_back("no sample size", wavBytes(f));
  }
  {
    WavFields f = good();
    f.rate = 0;
    cases.emplace_back("no rate", wavBytes(f));
  }
  {
    WavFields f = good();
    f.formatTag = 0x1234;
    cases.emplace_back("unknown encoding", wavBytes(f));
  }
  {
    auto bytes = wavBytes(good());
    bytes[8] = 'X';  // "WAVE" spoiled
    cases.emplace_back("not WAVE", bytes);
  }
  {
    WavFields f = good();
    f.declaredDataBytes = 0xFFFFFFF0;  // claims almost 4 GB
    cases.emplace_back("huge declared size", wavBytes(f));
  }
  {
    std::vector<uint8_t> noise(4096);
    uint32_t state = 12345;
    for (auto& b : noise) b = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
    cases.emplace_back("random bytes", noise);
  }
  cases.emplace_back("RIFF only", std::vector<uint8_t>{'R', 'I', 'F', 'F'});
  {
    WavFields f;
    f.rate = 1;  // a minute of sound at one frame a second is still too long for an effect
    f.data = testing_media::squareWave16(60, 1, 1000);
    cases.emplace_back("too long", wavBytes(f));
  }

  for (const auto& [label, bytes] : cases) {
    const auto clip = decodeWav(bytes.data(), bytes.size());
    EXPECT_FALSE(clip.has_value()) << label;
    if (!clip) {
      EXPECT_FALSE(clip.error().empty()) << label;
    }
  }
  EXPECT_FALSE(decodeWav(nullptr, 0).has_value());
  const std::vector<uint8_t> oversized(media::kMaxWavFileBytes + 1, 0);
  const auto tooLarge = decodeWav(oversized.data(), oversized.size());
  ASSERT_FALSE(tooLarge.has_value());
  EXPECT_NE(tooLarge.error().find("too large"), std::string::npos) << tooLarge.error();
}

TEST(SoundClip, FileErrorsNameTheFile) {
  const auto missing = media::loadWavFile("/nonexistent/folder/sound.caf");
  ASSERT_FALSE(missing.has_value());
  EXPECT_NE(missing.error().find("/nonexistent/folder/sound.caf"), std::string::npos);

  char pattern[] = "/tmp/sound_clip_test.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/cut.caf";
  WavFields f;
  f.data = testing_media::squareWave16(1000, 1, 1000);
  auto bytes = wavBytes(f);
  bytes.resize(bytes.size() - 100);  // the file ends before its data does
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto cut = media::loadWavFile(path);
  ASSERT_FALSE(cut.has_value());
  EXPECT_NE(cut.error().find("cut.caf"), std::string::npos) << cut.error();
  std::filesystem::remove_all(pattern);
}

}  // namespace
