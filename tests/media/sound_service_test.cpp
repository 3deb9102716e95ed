#include "platform/media/sound_service.h"

#include "platform/core/run_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class SoundServiceTest : public testing::Test {
 protected:
  // SDL's dummy driver consumes sound at real speed without any hardware.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  static std::string bundled(const char* name) { return std::string(QUILT_BUNDLE_DIR) + "/" + name + ".caf"; }
};

TEST_F(SoundServiceTest, PlayingReturnsAtOnceAndTheSoundPlaysOut) {
  media::SoundService service;
  const auto id = service.loadSound(bundled("shake"));
  ASSERT_TRUE(id.has_value()) << id.error();
  EXPECT_NE(*id, 0u);
  ASSERT_TRUE(service.hasOutput());

  service.play(*id);
  service.play(*id);
  // Both calls came back while the 0.4 s sound is still playing.
  EXPECT_EQ(service.playingCount(), 2u);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (service.playingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(service.playingCount(), 0u);
}

TEST_F(SoundServiceTest, IdsAreCountedAndUnknownOnesPlayNothing) {
  media::SoundService service;
  const auto first = service.loadSound(bundled("page"));
  const auto second = service.loadSound(bundled("mail"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*second, *first + 1);
  service.play(0);
  service.play(*second + 1);
  EXPECT_EQ(service.playingCount(), 0u);

  const auto missing = service.loadSound(bundled("noSuchSound"));
  ASSERT_FALSE(missing.has_value());
  EXPECT_NE(missing.error().find("noSuchSound.caf"), std::string::npos);
}

// An open output wakes its audio thread for every buffer, so it closes once silent for a while and opens
// again for the next sound. The silence counts from the end of the last sound, not from an earlier silence
// (here the freshly opened output's, half the delay of which passes before the sound: counted from there,
// the close would come within a second of the sound's end).
TEST_F(SoundServiceTest, TheOutputClosesWhenSilentAndOpensForTheNextSound) {
  using Seconds = std::chrono::duration<double>;
  constexpr double kDelay = media::SoundService::kCloseAfterSilence;
  core::RunLoop& loop = core::RunLoop::main();
  media::SoundService service;
  const auto id = service.loadSound(bundled("page"));
  ASSERT_TRUE(id.has_value()) << id.error();
  ASSERT_TRUE(service.isOutputOpen());

  // Real waits throughout: the audio thread drains the sound, reports the silence, and the close follows.
  // The wait ends a second before that first silence could close the output: a busy machine may wake it
  // late by almost as much.
  loop.runUntil([] { return false; }, kDelay * 0.5);
  ASSERT_TRUE(service.isOutputOpen());
  service.play(*id);
  EXPECT_TRUE(loop.runUntil([&] { return service.playingCount() == 0; }, 10));
  const auto silenceBegan = std::chrono::steady_clock::now();
  EXPECT_TRUE(service.isOutputOpen()) << "closed before the silence lasted";
  EXPECT_TRUE(loop.runUntil([&] { return !service.isOutputOpen(); }, kDelay + 5));
  // The wait for the sound's end was woken a moment after the silence began.
  EXPECT_GT(Seconds(std::chrono::steady_clock::now() - silenceBegan).count(), kDelay - 0.25)
      << "closed before the silence lasted";
  EXPECT_TRUE(service.hasOutput()) << "a closed output can still be heard";

  service.play(*id);
  EXPECT_TRUE(service.isOutputOpen());
  EXPECT_EQ(service.playingCount(), 1u);
  EXPECT_TRUE(loop.runUntil([&] { return service.playingCount() == 0; }, 10));
}

// Without any audio output, loading still works and playing is silently skipped.
TEST_F(SoundServiceTest, NoAudioOutputMeansSilence) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, where SDL audio was never started
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        media::SoundService service;
        const auto id = service.loadSound(bundled("error"));
        service.play(id ? *id : 0);
        const bool silent = id && !service.hasOutput() && service.playingCount() == 0;
        std::exit(silent ? 0 : 1);
      },
      testing::ExitedWithCode(0), "Sound output unavailable");
}

}  // namespace
