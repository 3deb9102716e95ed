// The start-up routine: the settings a first start writes, the device memory level, the launch counters,
// the language choice, the working folders, and the whole routine with the account store.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "foundation/app_state.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "model/template/template_catalogue.h"
#include "platform/core/paths.h"
#include "shell/application_startup.h"
#include "shell/launch_counters.h"
#include "shell/user_defaults_registry.h"
#include "tests/shell/shell_test_support.h"

namespace {

namespace fs = std::filesystem;
using core::Value;

class StartupTest : public testing::Test {
 protected:
  void SetUp() override { shell_test::resetApplicationData(); }
  void TearDown() override {
    quilt::setLanguageOverride(std::nullopt);
    quilt::setReachabilityService({});
  }
  static void set(const char* key, Value value) { core::UserDefaults::standard().set(key, std::move(value)); }
  static std::optional<Value> stored(const char* key) { return core::UserDefaults::standard().object(key); }
};

// Every setting with a default, with the type and value a first start writes.
TEST_F(StartupTest, FirstStartWritesEveryDefaultWithItsTypeAndValue) {
  ASSERT_TRUE(quilt::initializePreferences());
  const core::Dictionary onDisk = shell_test::settingsOnDisk();

  const std::vector<std::pair<const char*, Value>> expected = {
      {"PrefSpotGuideShakeKey", true},
      {"AppStoreRatedKey", false},
      {"RateCountKey", int64_t{0}},
      {"NewVersionUsedCountKey", int64_t{0}},
      {"NotifiedChangeToPIP", false},
      {"UploadQuality", "Middle"},
      {"UploadCustomSize", int64_t{500}},
      {"SaveQuality", "Middle"},
      {"SaveCustomQuality", int64_t{640}},
      {"AutoSaveInCamera", false},
      {"AutoSaveInCameraWithWIFI", false},
      {"OutlineSymbol", false},
      {"DirectCamera", false},
      {"DirectCameraTheme", "MultiPhoto"},
      {"GuideMessage", true},
      {"SoundEffects", true},
      {"LanguageSetting", "As Device Setting"},
      {"AlbumControllerX", int64_t{0}},
      {"LastUsedFontName", "MarkerFelt-Thin"},
      {"EnableZoomCanvas", true},
  };
  for (const auto& [key, value] : expected) {
    const auto it = onDisk.find(key);
    ASSERT_NE(it, onDisk.end()) << key;
    EXPECT_EQ(it->second.type(), value.type()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
  for (const char* colourKey : {"BackgroundColor", "FrameBorderColor"}) {
    const auto it = onDisk.find(colourKey);
    ASSERT_NE(it, onDisk.end()) << colourKey;
    ASSERT_TRUE(it->second.asData()) << colourKey << " is not an archive";
    const auto colour = quilt::colorFromArchivedData(*it->second.asData());
    ASSERT_TRUE(colour) << colourKey;
    EXPECT_EQ(*colour, gfx::Color::white()) << colourKey;
  }
  // Nothing else: the version is the launch counters' to write, the custom colours the colour picker's.
  EXPECT_EQ(onDisk.size(), expected.size() + 2);
}

TEST_F(StartupTest, StoredSettingsOfAnyTypeAreKeptAndOnlyMissingOnesWritten) {
  set("SoundEffects", false);
  set("UploadQuality", "Custom");
  set("SaveQuality", int64_t{7});  // not even a name: left as it is
  ASSERT_TRUE(quilt::initializePreferences());
  core::UserDefaults::standard().remove("UploadCustomSize");
  ASSERT_TRUE(quilt::initializePreferences());

  const core::Dictionary onDisk = shell_test::settingsOnDisk();
  EXPECT_EQ(onDisk.at("SoundEffects"), Value(false));
  EXPECT_EQ(onDisk.at("UploadQuality"), Value("Custom"));
  EXPECT_EQ(onDisk.at("UploadCustomSize"), Value(int64_t{500}));
  EXPECT_EQ(onDisk.at("SaveQuality"), Value(int64_t{7}));
}

TEST(MemoryLevel, ComparisonsAreStrictAndOneProcessorCountsLess) {
  struct Case {
    uint64_t bytes;
    int processors;
    int level;
  };
  const Case cases[] = {
      {500'000'000, 2, 1},
      {500'000'001, 2, 3},
      {500'000'001, 1, 2},
      {1'000'000'000, 1, 2},
      {1'000'000'001, 1, 3},
      {250'000'000, 8, 0},
      {250'000'001, 1, 1},
      {0, 0, 0},
      {std::numeric_limits<uint64_t>::max(), 1, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(quilt::memoryLevelFor(c.bytes, c.processors), c.level) << c.bytes << " bytes, " << c.processors;
}

TEST_F(StartupTest, FreshInstallNeverShowsTheNoticeAndCountsItsLaunches) {
  ASSERT_TRUE(quilt::initializePreferences());
  EXPECT_FALSE(quilt::updateLaunchCounters("1.0.0"));
  EXPECT_EQ(stored("NotifiedChangeToPIP"), Value(true));
  EXPECT_EQ(stored("RateCountKey"), Value(int64_t{1}));
  EXPECT_EQ(stored("LastUsedVersionKey"), Value("1.0.0"));
  EXPECT_EQ(stored("NewVersionUsedCountKey"), Value(int64_t{0}));

  EXPECT_FALSE(quilt::updateLaunchCounters("1.0.0"));
  EXPECT_EQ(stored("NewVersionUsedCountKey"), Value(int64_t{1}));
  EXPECT_EQ(stored("RateCountKey"), Value(int64_t{2}));
}

TEST_F(StartupTest, AnUpdateFromAnOlderVersionDueTheNoticeAndRestartsTheVersionCount) {
  set("NewVersionUsedCountKey", int64_t{3});
  set("LastUsedVersionKey", "1.9");
  EXPECT_TRUE(quilt::updateLaunchCounters("1.10"));
  EXPECT_EQ(stored("LastUsedVersionKey"), Value("1.10"));
  EXPECT_EQ(stored("NewVersionUsedCountKey"), Value(int64_t{0}));
  // Not yet told: the notice stays due until the home screen has shown it.
  EXPECT_EQ(stored("NotifiedChangeToPIP"), std::nullopt);
}

// Versions compare by their numbers: 1.10 is newer than 1.9, so a run of 1.9 after 1.10 is no update.
TEST_F(StartupTest, VersionsCompareNumerically) {
  struct Case {
    const char* lastUsed;
    const char* running;
    bool restartsCount;
  };
  const Case cases[] = {{"1.9", "1.10", true}, {"1.10", "1.9", false}, {"1.10", "1.10", false},
                        {"2", "10", true},     {"1.0", "1", false},    {"1.2.3", "1.2.10", true}};
  for (const Case& c : cases) {
    set("LastUsedVersionKey", c.lastUsed);
    set("NewVersionUsedCountKey", int64_t{5});
    quilt::updateLaunchCounters(c.running);
    EXPECT_EQ(stored("NewVersionUsedCountKey"), Value(int64_t{c.restartsCount ? 0 : 6}))
        << c.lastUsed << " then " << c.running;
  }
}

TEST_F(StartupTest, CountersStayInTheirRangesWhateverIsStored) {
  struct Case {
    Value rateCount;
    int64_t nextRateCount;
  };
  const Case cases[] = {{int64_t{0}, 1},
                        {int64_t{9}, 0},
                        {int64_t{-3}, 8},
                        {std::numeric_limits<int64_t>::max(), 8},
                        {std::numeric_limits<int64_t>::min(), 3},
                        {"not a number", 1}};
  for (const Case& c : cases) {
    set("RateCountKey", c.rateCount);
    quilt::updateLaunchCounters("1.0");
    EXPECT_EQ(stored("RateCountKey"), Value(c.nextRateCount));
  }

  set("LastUsedVersionKey", "1.0");
  set("NewVersionUsedCountKey", int64_t{19});
  quilt::updateLaunchCounters("1.0");
  quilt::updateLaunchCounters("1.0");
  EXPECT_EQ(stored("NewVersionUsedCountKey"), Value(int64_t{20}));

  // A version that is not a text reads as none and is replaced.
  set("LastUsedVersionKey", int64_t{4});
  quilt::updateLaunchCounters("1.0");
  EXPECT_EQ(stored("LastUsedVersionKey"), Value("1.0"));
}

TEST_F(StartupTest, LanguageSettingChoosesTheStringsFolder) {
  struct Case {
    std::optional<Value> setting;
    int index;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {std::nullopt, -1, std::nullopt},
      {Value("As Device Setting"), 0, std::nullopt},
      {Value("Korean"), 7, "ko"},
      {Value("Chinese Traditional"), 3, "zh-Hant"},
      {Value("English"), 1, "English"},
      {Value("Klingon"), -1, std::nullopt},
      {Value(int64_t{7}), -1, std::nullopt},
  };
  for (const Case& c : cases) {
    quilt::setLanguageOverride(std::nullopt);
    if (c.setting)
      set("LanguageSetting", *c.setting);
    else
      core::UserDefaults::standard().remove("LanguageSetting");
    EXPECT_EQ(quilt::applyLanguageSetting(), c.index);
    EXPECT_EQ(quilt::currentLanguageOverride(), c.folder);
  }
}

void writeFile(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "left over";
}

TEST_F(StartupTest, DownloadFoldersStartEmptyAndTheWorkFoldersKeepTheirContents) {
  writeFile(quilt::documentPath("dn/old.jpg"));
  writeFile(quilt::temporaryPath("images/old.jpg"));
  writeFile(quilt::documentPath("local/current/photo.jpg"));
  writeFile(quilt::documentPath("local/gallery/work1/meta.plist"));
  quilt::createWorkingDirectories();
  EXPECT_TRUE(fs::is_empty(quilt::documentPath("dn")));
  EXPECT_TRUE(fs::is_empty(quilt::temporaryPath("images")));
  EXPECT_TRUE(fs::exists(quilt::documentPath("local/current/photo.jpg")));
  EXPECT_TRUE(fs::exists(quilt::documentPath("local/gallery/work1/meta.plist")));
}

// The whole routine, twice, as two launches of the program would run it.
TEST_F(StartupTest, TheRoutineSetsUpTheProcessAndASecondStartKeepsTheAccountStore) {
  quilt::ScopedAppState restore;
  const auto sound = std::make_shared<media::SoundService>();
  const quilt::StartupProblems first = quilt::initializeApplication(sound);
  EXPECT_FALSE(first.accountStoreMissing);
  const std::string store = quilt::documentPath("upload.sqlite");
  ASSERT_TRUE(fs::exists(store));
  EXPECT_EQ(quilt::deviceMemoryLevel(), quilt::measureDeviceMemoryLevel());
  EXPECT_TRUE(quilt::handleImageAtIndex(0));
  EXPECT_TRUE(quilt::handleImageAtIndex(1));
  for (const quilt::SoundEffect sound : quilt::allEnumValues<quilt::SoundEffect>())
    EXPECT_NE(quilt::soundEffectId(sound), 0u) << quilt::enumName(sound);
  EXPECT_GT(quilt::templateCountForPhotoType(quilt::PhotoType::Multi, quilt::PaperType::Square, 4), 0);
  EXPECT_EQ(shell_test::settingsOnDisk().at("RateCountKey"), Value(int64_t{1}));
  quilt::finalizeApplication();
  EXPECT_FALSE(quilt::handleImageAtIndex(0));
  EXPECT_EQ(quilt::templateCountForPhotoType(quilt::PhotoType::Multi, quilt::PaperType::Square, 4), 0);

  // Logins stored meanwhile survive the next start.
  std::ofstream(store, std::ios::app) << "logins";
  const auto size = fs::file_size(store);
  EXPECT_FALSE(quilt::initializeApplication(sound).accountStoreMissing);
  EXPECT_EQ(fs::file_size(store), size);
  EXPECT_EQ(shell_test::settingsOnDisk().at("RateCountKey"), Value(int64_t{2}));
  quilt::finalizeApplication();
}

TEST_F(StartupTest, AnAccountStoreThatCannotBeCopiedIsReported) {
  quilt::ScopedAppState restore;
  // Documents is a file: nothing can be put into it.
  fs::remove_all(core::documentsDirectory());
  std::ofstream(core::documentsDirectory()) << "not a folder";
  EXPECT_TRUE(quilt::initializeApplication(nullptr).accountStoreMissing);
  quilt::finalizeApplication();
  fs::remove(core::documentsDirectory());
}

}  // namespace
