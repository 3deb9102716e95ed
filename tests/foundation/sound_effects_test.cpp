/*
 * Sound effects are meant to play only when the "SoundEffects" default is on, and effect values
 * outside the enum play nothing. Loading from the built bundle gives every effect a distinct
 * non-zero id and starts playback without blocking. A bundle with missing or damaged files leaves
 * those effects at id 0. Each test installs its AppState through ScopedAppState, and TearDown
 * removes the default so that every test starts with the setting absent.
 */
#include "foundation/sound_effects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "foundation/app_state.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/enum_names.h"
#include "platform/media/sound_service.h"
#include "tests/foundation/test_environment.h"

namespace {

using namespace quilt;
namespace fs = std::filesystem;

class SoundEffects : public testing::Test {
 protected:
  // SDL's dummy driver plays at real speed without any hardware.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  // Removing the default after each test matters because the first test expects an absent setting
  // to count as off.
  void TearDown() override { quilt_test::removeDefaults({"SoundEffects"}); }
};

TEST_F(SoundEffects, PlayOnlyWhenTheSettingIsOn) {
  std::vector<SoundId> played;
  // The player records ids instead of playing them, so the test sees exactly which ids reach it
  // and in what order.
  AppState state{.soundPlayer = [&played](SoundId id) { played.push_back(id); }};
  // Each effect gets id 100 plus its enum index, so every id is distinct and non-zero.
  for (SoundEffect sound : allEnumValues<SoundEffect>()) state.soundIds[sound] = 100 + enumIndex(sound);
  ScopedAppState installed(std::move(state));

  playSoundEffect(SoundEffect::Error);  // the setting is absent
  setBoolDefault("SoundEffects", false);
  playSoundEffect(SoundEffect::Error);
  EXPECT_TRUE(played.empty());

  setBoolDefault("SoundEffects", true);
  playSoundEffect(SoundEffect::Error);
  playSoundEffect(SoundEffect::Shake);
  // Both -1 and enumCount lie outside the valid range 0..count-1, so neither reaches the player
  // and only two ids are expected.
  playSoundEffect(static_cast<SoundEffect>(-1));
  playSoundEffect(static_cast<SoundEffect>(enumCount<SoundEffect>()));
  EXPECT_EQ(played,
            (std::vector<SoundId>{100 + enumIndex(SoundEffect::Error), 100 + enumIndex(SoundEffect::Shake)}));
}

TEST_F(SoundEffects, TheBundledEffectsLoadAndPlayWithoutWaiting) {
  const core::Bundle bundle(QUILT_BUNDLE_DIR);
  auto service = std::make_shared<media::SoundService>();
  AppState state;
  // The effects are loaded into the state before it is moved into ScopedAppState, so soundEffectId
  // reads the loaded ids.
  loadSoundEffects(state, service, bundle);
  ScopedAppState installed(std::move(state));
  std::set<SoundId> ids;
  for (SoundEffect sound : allEnumValues<SoundEffect>()) {
    EXPECT_NE(soundEffectId(sound), 0u) << enumName(sound);
    ids.insert(soundEffectId(sound));
  }
  // The set only reaches enumCount entries if no two effects share an id.
  EXPECT_EQ(ids.size(), static_cast<size_t>(enumCount<SoundEffect>()));

  ASSERT_TRUE(service->hasOutput());
  ASSERT_EQ(service->playingCount(), 0u);
  setBoolDefault("SoundEffects", false);
  playSoundEffect(SoundEffect::JustComplete);
  EXPECT_EQ(service->playingCount(), 0u);
  setBoolDefault("SoundEffects", true);
  playSoundEffect(SoundEffect::JustComplete);  // half a second long: still playing when the call is back
  // A count of 1 shows that playSoundEffect returned while the half-second sound was still
  // running.
  EXPECT_EQ(service->playingCount(), 1u);

  // Its owner closes it at the end of the run; an effect asked for afterwards plays nowhere.
  const std::weak_ptr<media::SoundService> closed = service;
  service.reset();
  // This expiry proves that no shared owner of the service remains outside this test.
  ASSERT_TRUE(closed.expired()) << "the effects do not keep the output alive";
  // The call comes after the output has gone, so the effect must be dropped without touching a
  // closed service.
  playSoundEffect(SoundEffect::JustComplete);
}

TEST_F(SoundEffects, MissingOrDamagedFilesStaySilent) {
  const fs::path folder = fs::path(quilt_test::scratchRoot()) / "sound_bundle";
  fs::create_directories(folder);
  // Only page.caf is copied, so every other effect except the damaged shake file has no file here.
  fs::copy_file(fs::path(QUILT_BUNDLE_DIR) / "page.caf", folder / "page.caf",
                fs::copy_options::overwrite_existing);
  // This writes a short, damaged file, so loading it must fail and leave the Shake id at 0.
  std::ofstream(folder / "shake.caf", std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt garbage";
  const core::Bundle bundle(folder.string());
  AppState state;
  loadSoundEffects(state, std::make_shared<media::SoundService>(), bundle);
  ScopedAppState installed(std::move(state));
  EXPECT_EQ(soundEffectId(SoundEffect::Shake), 0u);
  EXPECT_NE(soundEffectId(SoundEffect::Page), 0u);
  for (SoundEffect sound : allEnumValues<SoundEffect>()) {
    // Effects from Mail onward in enum order have no file in this folder, so their ids must stay
    // 0.
    if (sound >= SoundEffect::Mail) {
      EXPECT_EQ(soundEffectId(sound), 0u) << enumName(sound);
    }
  }
  fs::remove_all(folder);
}

}  // namespace
