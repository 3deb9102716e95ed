// Values that come from the settings, the strings tables and the device profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/app_settings.h"
#include "foundation/app_state.h"
#include "foundation/app_texts.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "foundation/paper_styles.h"
#include "tests/foundation/test_environment.h"

namespace {

using namespace quilt;

// Clears the keys these tests write, before and after each test, so a missing key reads as
// missing.
class Settings : public testing::Test {
 protected:
  void SetUp() override { clear(); }
  // Besides the keys, this resets the camera check, the reachability service, the rating store
  // host and the language override, which would otherwise carry over into later tests.
  void TearDown() override {
    clear();
    setCameraAvailabilityCheck(nullptr);
    setReachabilityService({});
    setRatingStoreHost("");
    setLanguageOverride(std::nullopt);
  }
  static void clear() {
    quilt_test::removeDefaults({kUploadQualityKey, kUploadCustomSizeKey, kSaveQualityKey,
                                kSaveCustomQualityKey, kDirectCameraKey, kDirectCameraThemeKey,
                                kSoundEffectsKey, kAppStoreRatedKey, kRateCountKey, kBackgroundColorKey,
                                "customColor_0", "customColor_3", "Flag", "Count", "Thing"});
  }
};

TEST_F(Settings, TypedWrappersAndMissingKeys) {
  // Missing keys read as false, 0 and no object.
  EXPECT_FALSE(boolDefault("Flag"));
  EXPECT_EQ(intDefault("Count"), 0);
  EXPECT_FALSE(objectDefault("Thing"));
  setBoolDefault("Flag", true);
  setIntDefault("Count", 42);
  setObjectDefault("Thing", core::Value("text"));
  EXPECT_TRUE(boolDefault("Flag"));
  EXPECT_EQ(intDefault("Count"), 42);
  EXPECT_EQ(stringDefault("Thing"), "text");
  // A number stored under a key does not read as a string.
  EXPECT_EQ(stringDefault("Count"), std::nullopt);  // a number is not a string
  // Setting nullopt removes the object, so it reads as missing again.
  setObjectDefault("Thing", std::nullopt);
  EXPECT_FALSE(objectDefault("Thing"));
  EXPECT_EQ(bundleVersion(), "1.0.0");
}

TEST_F(Settings, UploadEdges) {
  struct Case {
    std::optional<std::string> quality;
    int target;
    int expected;
  };
  // A custom size of 777 marks every case that falls back to the custom setting.
  setIntDefault(kUploadCustomSizeKey, 777);
  const Case cases[] = {{"Small", 0, 320},  {"Middle", 0, 500}, {"Large", 0, 800}, {"Large", 7, 720},
                        {"Middle", 7, 500}, {"Custom", 0, 777}, {"Huge", 0, 777},  {std::nullopt, 0, 777},
                        {"small", 0, 777},  {"Large", 6, 800}};
  for (const Case& c : cases) {
    setObjectDefault(kUploadQualityKey,
                     c.quality ? std::optional<core::Value>(core::Value(*c.quality)) : std::nullopt);
    EXPECT_EQ(uploadImageEdge(PhotoType::Multi, WallpaperSubType::IPad, c.target), c.expected)
        << c.quality.value_or("(none)");
  }
  quilt_test::removeDefaults({kUploadCustomSizeKey});
  setObjectDefault(kUploadQualityKey, core::Value("Custom"));
  // With the custom size removed, Custom reads as 0.
  EXPECT_EQ(uploadImageEdge(PhotoType::Grid, WallpaperSubType::IPad, 0),
            0);  // a missing custom size reads as 0
  // Wallpapers ignore both settings.
  setObjectDefault(kUploadQualityKey, core::Value("Small"));
  EXPECT_EQ(uploadImageEdge(PhotoType::Wallpaper, WallpaperSubType::IPad, 7), 1024);
  EXPECT_EQ(uploadImageEdge(PhotoType::Wallpaper, WallpaperSubType::IPhone4G, 0), 960);
  EXPECT_EQ(uploadImageEdge(PhotoType::Wallpaper, WallpaperSubType::IPhone3G, 0), 480);
  // A wallpaper subtype outside the known ones gets the same 480 as IPhone3G.
  EXPECT_EQ(uploadImageEdge(PhotoType::Wallpaper, static_cast<WallpaperSubType>(9), 0), 480);
}

TEST_F(Settings, SaveEdges) {
  setIntDefault(kSaveCustomQualityKey, 2000);
  const std::pair<const char*, int> cases[] = {
      {"Small", 320}, {"Middle", 640}, {"Large", 1024}, {"Custom", 2000}, {"Anything", 2000}};
  for (const auto& [quality, edge] : cases) {
    setObjectDefault(kSaveQualityKey, core::Value(quality));
    EXPECT_EQ(saveImageEdge(PhotoType::Single, WallpaperSubType::IPad), edge) << quality;
  }
  EXPECT_EQ(saveImageEdge(PhotoType::Wallpaper, WallpaperSubType::IPhone4G), 960);
}

TEST_F(Settings, DirectCamera) {
  setBoolDefault(kDirectCameraKey, true);
  // The setting alone is not enough; the camera check must also answer true.
  EXPECT_FALSE(directCameraEnabled());  // no camera service installed
  setCameraAvailabilityCheck([] { return true; });
  EXPECT_TRUE(directCameraEnabled());
  EXPECT_TRUE(canUseCamera());
  setBoolDefault(kDirectCameraKey, false);
  EXPECT_FALSE(directCameraEnabled());

  // With no theme stored, the theme defaults to Multi.
  EXPECT_EQ(directCameraTheme(), PhotoType::Multi);
  const std::pair<const char*, PhotoType> themes[] = {{"GridPhoto", PhotoType::Grid},
                                                      {"WidePhoto", PhotoType::Wide},
                                                      {"MultiPhoto", PhotoType::Multi},
                                                      {"WallPaper", PhotoType::Multi}};
  for (const auto& [name, type] : themes) {
    setObjectDefault(kDirectCameraThemeKey, core::Value(name));
    EXPECT_EQ(directCameraTheme(), type) << name;
  }
}

TEST_F(Settings, CustomColorsRoundTripThroughArchives) {
  EXPECT_EQ(loadCustomColor(3), std::nullopt);
  const gfx::Color teal{0, 0.5, 0.5, 0.75};
  saveCustomColor(3, teal);
  EXPECT_EQ(loadCustomColor(3), teal);
  // The colour is stored as archived data under "customColor_" followed by its index.
  EXPECT_TRUE(objectDefault("customColor_3")->asData());
  // Saving nullopt removes the stored colour.
  saveCustomColor(3, std::nullopt);
  EXPECT_EQ(loadCustomColor(3), std::nullopt);
  // Data that is not a colour archive reads as no colour.
  setObjectDefault("customColor_0", core::Value(core::Data{1, 2, 3}));
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadCustomColor(0), std::nullopt);
  // Data that fails to decode gives no colour and logs the key it came from.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("customColor_0"), std::string::npos);
  auto white = archivedColorData(gfx::Color::white());
  ASSERT_TRUE(white);
  setObjectDefault(kBackgroundColorKey, core::Value(*white));
  EXPECT_EQ(archivedObjectDefault(kBackgroundColorKey), gfx::Color::white());
}

TEST_F(Settings, SoundEffectsFollowTheSetting) {
  std::vector<SoundId> played;
  // Sounds go to the state's player instead of being played, so the test can record each id.
  AppState state{.soundPlayer = [&](SoundId id) { played.push_back(id); }};
  state.soundIds[SoundEffect::Error] = 55;
  {
    ScopedAppState installed(state);
    playSoundEffect(SoundEffect::Error);  // "SoundEffects" absent: off
    setBoolDefault(kSoundEffectsKey, true);
    playSoundEffect(SoundEffect::Error);
    // Shake's id was never set, so it plays with id 0 rather than being skipped.
    playSoundEffect(SoundEffect::Shake);  // never loaded: id 0
    testing::internal::CaptureStderr();
    playSoundEffect(static_cast<SoundEffect>(8));
    // An effect outside the enum is logged and plays nothing.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("out of range"), std::string::npos);
    setBoolDefault(kSoundEffectsKey, false);
    playSoundEffect(SoundEffect::Error);
    // Only two calls reached the player: Error with 55 while the setting was on, and Shake with 0.
    EXPECT_EQ(played, (std::vector<SoundId>{55, 0}));
  }
  state.soundPlayer = nullptr;
  ScopedAppState withoutPlayer(state);
  setBoolDefault(kSoundEffectsKey, true);
  // With the setting on but no player in the state, nothing is recorded.
  playSoundEffect(SoundEffect::Error);  // no player installed: nothing happens
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(Settings, RatingGateAsksOncePerRun) {
  int probes = 0;
  // The second element of the service answers host probes, and it must be asked about the store
  // host.
  setReachabilityService({nullptr, [&](const std::string& host) {
                            ++probes;
                            EXPECT_EQ(host, "store.test");
                            return kNotReachable;
                          }});
  setRatingStoreHost("store.test");
  resetRatingGateForTesting();
  // An unreachable store means no prompt, after exactly one probe.
  EXPECT_FALSE(shouldAskForRating());  // no network
  EXPECT_EQ(probes, 1);
  setReachabilityService({nullptr, [](const std::string&) { return kReachableViaWiFi; }});
  // Within one run the gate answers only once, so even a reachable store now gives false.
  EXPECT_FALSE(shouldAskForRating());  // asked already in this run

  resetRatingGateForTesting();
  EXPECT_TRUE(shouldAskForRating());
  resetRatingGateForTesting();
  setIntDefault(kRateCountKey, 3);
  // A stored rate count of 3 blocks the prompt even though the store is reachable.
  EXPECT_FALSE(shouldAskForRating());
  setIntDefault(kRateCountKey, 0);
  resetRatingGateForTesting();
  setBoolDefault(kAppStoreRatedKey, true);
  // Having rated already also blocks it.
  EXPECT_FALSE(shouldAskForRating());
  setBoolDefault(kAppStoreRatedKey, false);
  resetRatingGateForTesting();
  setReachabilityService({nullptr, [](const std::string&) { return kReachableViaWWAN; }});
  // A cellular connection counts as reachable for the prompt.
  EXPECT_TRUE(shouldAskForRating());
  resetRatingGateForTesting();
}

TEST_F(Settings, NetworkAvailabilityComesFromTheService) {
  EXPECT_FALSE(isNetworkAvailable());
  // The first element of the service answers availability.
  setReachabilityService({[] { return true; }, nullptr});
  EXPECT_TRUE(isNetworkAvailable());
}

TEST_F(Settings, LocalizedTextsWithOverride) {
  EXPECT_EQ(localizedText("GUIDE_SHAKE"), "Shake the phone");
  // A key with no text comes back as the key itself.
  EXPECT_EQ(localizedText("NO_SUCH_KEY", "comment"), "NO_SUCH_KEY");
  EXPECT_EQ(guideMessageForId(0x01010000), "Shake the phone");
  EXPECT_EQ(guideMessageForId(0x04020108), "Border width");
  // A known guide id whose key has no text gives the key, while an unknown id gives an empty
  // string.
  EXPECT_EQ(guideMessageForId(0x04020102), "GUIDE_FRAME_PINKING");  // known tag, no text: the key
  EXPECT_EQ(guideMessageForId(0x12345678), "");
  EXPECT_EQ(tooManyPhotosMessage(PhotoType::Grid), "Too many photos for a grid");
  EXPECT_EQ(tooManyPhotosMessage(PhotoType::VozoraRadad), "MANY_PHOTO_EXTREAM");
  testing::internal::CaptureStderr();
  // A photo type outside the enum gives an empty string; its log is captured so it stays out of
  // the test output.
  EXPECT_EQ(tooManyPhotosMessage(static_cast<PhotoType>(8)), "");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(effectGuideMessage(std::nullopt, -1), "Select a photo first");
  // An index of -1 means no photo is selected, whatever effect is asked about.
  EXPECT_EQ(effectGuideMessage(PhotoEffect::CrossProcess, -1), "Select a photo first");
  EXPECT_EQ(effectGuideMessage(PhotoEffect::CrossProcess, 0), "Test");

  EXPECT_EQ(currentLanguageOverride(), std::nullopt);
  setLanguageOverride("ko");
  EXPECT_EQ(currentLanguageOverride(), "ko");
  EXPECT_EQ(localizedText("GUIDE_SHAKE"), "\xED\x9D\x94\xEB\x93\xA4\xEC\x96\xB4");
  // A key missing from the override language's table falls back to English.
  EXPECT_EQ(localizedText("MANY_PHOTO_GRID"), "Too many photos for a grid");
  setLanguageOverride("th");  // no folder for it: the code stays, texts come from English
  EXPECT_EQ(currentLanguageOverride(), "th");
  // An override with no strings table is still reported back, and its texts come from English.
  EXPECT_EQ(localizedText("GUIDE_SHAKE"), "Shake the phone");
}

TEST_F(Settings, LanguageGroups) {
  const std::pair<const char*, int> cases[] = {{"ko", 1}, {"zh-Hans", 2}, {"zh-Hant", 2}, {"English", 0},
                                               {"ja", 0}, {"zh", 0},      {"kor", 0}};
  for (const auto& [code, group] : cases) {
    setLanguageOverride(std::string(code));
    EXPECT_EQ(preferredLanguageGroup(), group) << code;
  }
  setLanguageOverride(std::nullopt);
  testing::internal::CaptureStderr();
  const int group = preferredLanguageGroup();
  // Without an override, the system's preferred language is logged and its group stays within 0 to
  // 2.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("language: " + systemPreferredLanguage()),
            std::string::npos);
  EXPECT_TRUE(group >= 0 && group <= 2);
}

TEST_F(Settings, DeviceAndVersionChecks) {
  // The test device is a tall retina phone.
  EXPECT_TRUE(isRetina());
  EXPECT_FALSE(isPad());
  EXPECT_TRUE(isTallPhone());
  EXPECT_EQ(defaultWallpaperSubType(PhotoType::Wallpaper), WallpaperSubType::IPhone4G);
  EXPECT_EQ(defaultWallpaperSubType(PhotoType::Multi), WallpaperSubType::IPad);
  // "6" counts as "6.0", and the two lists together place the device's version at 6.1: "6.1"
  // passes, while "6.1.1" does not.
  for (const char* v : {"3.1", "4.0", "5.0", "6.0", "6.1", "6"}) EXPECT_TRUE(isSystemVersionAtLeast(v)) << v;
  // Numbers, not text: "10.0" is above the system version although "1" sorts before "6".
  for (const char* v : {"6.2", "7.0", "10.0", "6.1.1"}) EXPECT_FALSE(isSystemVersionAtLeast(v)) << v;
}

TEST_F(Settings, PaperStyleImages) {
  using P = PaperType;
  using W = WallpaperSubType;
  struct Case {
    PhotoType photoType;
    std::optional<PaperChoice> paper;
    std::optional<std::string> expected;
  };
  const Case cases[] = {{PhotoType::Multi, P::Square, "format_ms.png"},
                        {PhotoType::Multi, P::Portrait23, "format_mp.png"},
                        {PhotoType::Multi, P::Landscape32, "format_ml.png"},
                        {PhotoType::Single, P::Portrait, "format_sp34.png"},
                        {PhotoType::PIP, P::Landscape, "format_il43.png"},
                        {PhotoType::Instant, P::Landscape, "format_il.png"},
                        {PhotoType::Grid, P::Portrait, "format_gp.png"},
                        {PhotoType::VozoraRadad, P::Landscape, "format_ml.png"},
                        {PhotoType::Wide, P::Horizontal, "format_whl.png"},
                        {PhotoType::Wide, P::VerticalS, "format_wv.png"},
                        {PhotoType::Wallpaper, W::IPad, "format_ipad.png"},
                        {PhotoType::Wallpaper, W::IPhone3G, "format_3g.png"},
                        // Defaults for no paper (the test device is retina).
                        {PhotoType::Wide, std::nullopt, "format_wvl.png"},
                        {PhotoType::Wallpaper, std::nullopt, "format_4g.png"},
                        {PhotoType::Grid, std::nullopt, "format_gs.png"},
                        {PhotoType::PIP, std::nullopt, "format_is.png"},
                        // Nothing outside the photo types, for a paper type the photo type does not show,
                        // or for a paper of the other kind.
                        {static_cast<PhotoType>(8), P::Square, std::nullopt},
                        {static_cast<PhotoType>(-1), P::Square, std::nullopt},
                        {PhotoType::Multi, P::Vertical, std::nullopt},
                        {PhotoType::Grid, P::Horizontal, std::nullopt},
                        {PhotoType::Wide, P::Landscape, std::nullopt},
                        {PhotoType::Wide, P::Portrait23, std::nullopt},
                        {PhotoType::Wallpaper, static_cast<W>(3), std::nullopt},
                        {PhotoType::Wallpaper, P::Portrait, std::nullopt},
                        {PhotoType::Multi, W::IPad, std::nullopt}};
  testing::internal::CaptureStderr();
  for (const Case& c : cases)
    EXPECT_EQ(paperStyleImageName(c.photoType, c.paper), c.expected) << "case " << (&c - cases);
  // The captured log of the rejected cases is discarded.
  testing::internal::GetCapturedStderr();
}

TEST_F(Settings, FontNamesListEveryFamily) {
  const std::vector<std::string> names = allFontNames();
  EXPECT_FALSE(names.empty());
  EXPECT_NE(std::find(names.begin(), names.end(), "MarkerFelt-Thin"), names.end());
}

TEST_F(Settings, MemoryLogLine) {
  testing::internal::CaptureStderr();
  logMemoryUsage(std::string("app start"));
  logMemoryUsage(std::nullopt);
  const std::string log = testing::internal::GetCapturedStderr();
  // A label is written before "> free: ", while no label gives a line whose prefix closes with
  // "]".
  EXPECT_NE(log.find("app start> free: "), std::string::npos) << log;
  EXPECT_NE(log.find("] free: "), std::string::npos) << log;
}

TEST_F(Settings, SleepSecondsBlocksForTheInterval) {
  const auto start = std::chrono::steady_clock::now();
  sleepSeconds(0.05);
  sleepSeconds(-1);
  sleepSeconds(NAN);
  // The test only requires the total to reach 50 ms, so the negative and NaN intervals must return
  // rather than block forever.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace
