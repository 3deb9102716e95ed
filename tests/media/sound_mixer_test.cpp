#include "platform/media/sound_mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using media::kMixChannels;
using media::SoundMixer;

media::SoundClipPtr constantClip(size_t frames, float level) {
  auto clip = std::make_shared<media::SoundClip>();
  clip->samples.assign(frames * kMixChannels, level);
  return clip;
}

std::vector<float> mixFrames(SoundMixer& mixer, size_t frames) {
  std::vector<float> out(frames * kMixChannels, 99.0f);  // stale content must be overwritten
  mixer.mix(out.data(), frames);
  return out;
}

TEST(SoundMixer, SumsPlayingClipsAndDropsFinishedOnes) {
  SoundMixer mixer;
  EXPECT_EQ(mixFrames(mixer, 4), std::vector<float>(8, 0.0f));  // silence with nothing playing

  mixer.start(constantClip(3, 0.25f));
  mixer.start(constantClip(6, 0.5f));
  EXPECT_EQ(mixer.playingCount(), 2u);
  auto out = mixFrames(mixer, 4);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 6), std::vector<float>(6, 0.75f));
  EXPECT_EQ(std::vector<float>(out.begin() + 6, out.end()), std::vector<float>(2, 0.5f));
  EXPECT_EQ(mixer.playingCount(), 1u);  // the short clip has ended

  out = mixFrames(mixer, 4);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), std::vector<float>(4, 0.5f));
  EXPECT_EQ(std::vector<float>(out.begin() + 4, out.end()), std::vector<float>(4, 0.0f));
  EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST(SoundMixer, HoldsLoudSumsWithinFullScale) {
  SoundMixer mixer;
  mixer.start(constantClip(2, 0.8f));
  mixer.start(constantClip(2, 0.8f));
  mixer.start(constantClip(2, -0.1f));
  EXPECT_EQ(mixFrames(mixer, 2), std::vector<float>(4, 1.0f));
  mixer.start(constantClip(2, -0.9f));
  mixer.start(constantClip(2, -0.9f));
  EXPECT_EQ(mixFrames(mixer, 2), std::vector<float>(4, -1.0f));
}

TEST(SoundMixer, TooManyClipsReplaceTheOldest) {
  SoundMixer mixer;
  mixer.start(constantClip(100, 1.0f));  // the oldest, loud
  for (size_t i = 1; i < SoundMixer::kMaxVoices; ++i) mixer.start(constantClip(100, 0.0f));
  EXPECT_EQ(mixer.playingCount(), SoundMixer::kMaxVoices);
  mixer.start(constantClip(100, 0.01f));
  EXPECT_EQ(mixer.playingCount(), SoundMixer::kMaxVoices);
  EXPECT_FLOAT_EQ(mixFrames(mixer, 1)[0], 0.01f);  // the loud one is gone

  mixer.start(nullptr);
  mixer.start(std::make_shared<media::SoundClip>());  // empty clips are not started
  EXPECT_EQ(mixer.playingCount(), SoundMixer::kMaxVoices);
}

}  // namespace
