/*
 * Checks the settings store that lives in a file. Values written with set and saved with
 * synchronize come back from a new instance over the same file. Registered defaults fill only
 * absent keys and stay out of the file. Typed getters convert only between numbers and booleans,
 * and missing, corrupt or refused files start empty and are replaced on the next save. The fixture
 * gives each test its own temporary folder and resets the save-fault hook in TearDown, so a fault
 * set by one test cannot leak into the next. The last tests kill a process in the middle of a save
 * and run writers on four threads at once.
 */
#include "platform/core/user_defaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/property_list.h"

namespace {

namespace fs = std::filesystem;
using core::Value;

class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/defaults_test.XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern then names the new folder; the settings
    // path is two folders deeper, and a save must create them.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = dir_ + "/Library/Preferences/quiltorama.plist";
  }
  void TearDown() override {
    // Clears the write fault even when a test failed between setting it and clearing it.
    core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None);
    fs::remove_all(dir_);
  }
  void writeFile(const std::string& text) {
    fs::create_directories(fs::path(file_).parent_path());
    std::ofstream(file_, std::ios::binary) << text;
  }
  std::string dir_, file_;
};

TEST_F(UserDefaultsTest, ValuesSurviveARestart) {
  const core::Dictionary nested{{"x", 1}, {"y", core::Array{"a", true}}};
  {
    core::UserDefaults d(file_);
    d.set("SoundEffects", true);
    d.set("RateCountKey", 12);
    // 2^40 does not fit in 32 bits, so this checks that integers are stored and read back at 64
    // bits.
    d.set("UploadCustomSize", int64_t{1} << 40);
    d.set("AlbumControllerX", -120.5);
    d.set("LanguageSetting", "Chinese Simplified");
    d.set("BackgroundColor", core::Data{1, 2, 3});
    d.set("recent", core::Array{"one", 2, 3.5});
    d.set("nested", nested);
    d.set("toBeRemoved", 1);
    // Set and then removed, so only eight of the nine keys set here reach the file.
    d.remove("toBeRemoved");
    ASSERT_TRUE(d.synchronize().has_value());
  }
  core::UserDefaults again(file_);
  EXPECT_EQ(again.getBool("SoundEffects"), true);
  EXPECT_EQ(again.getInteger("RateCountKey"), 12);
  EXPECT_EQ(again.getInteger("UploadCustomSize"), int64_t{1} << 40);
  EXPECT_EQ(again.getDouble("AlbumControllerX"), -120.5);
  EXPECT_EQ(again.getString("LanguageSetting"), "Chinese Simplified");
  EXPECT_EQ(again.getData("BackgroundColor"), (core::Data{1, 2, 3}));
  EXPECT_EQ(again.getArray("recent"), (core::Array{"one", 2, 3.5}));
  EXPECT_EQ(again.getDictionary("nested"), nested);
  EXPECT_FALSE(again.object("toBeRemoved").has_value());

  // The file is an XML property list holding exactly the stored keys.
  auto bytes = core::readFile(file_);
  ASSERT_TRUE(bytes.has_value());
  // The first five bytes show the file was written in the XML text form.
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 5), "<?xml");
  auto plist = core::parsePropertyList(*bytes);
  ASSERT_TRUE(plist.has_value());
  EXPECT_EQ(plist->asDictionary()->size(), 8u);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsApplyOnlyToAbsentKeysAndAreNeverWritten) {
  core::UserDefaults d(file_);
  d.set("GuideMessage", false);
  // Registering after set must not override the stored false.
  d.registerDefaults({{"GuideMessage", true}, {"SaveQuality", "Middle"}, {"SaveCustomQuality", 640}});
  EXPECT_EQ(d.getBool("GuideMessage"), false);
  EXPECT_EQ(d.getString("SaveQuality"), "Middle");
  // hasStoredValue looks only at stored keys and ignores registered defaults.
  EXPECT_TRUE(d.hasStoredValue("GuideMessage"));
  EXPECT_FALSE(d.hasStoredValue("SaveQuality"));

  d.remove("GuideMessage");
  EXPECT_EQ(d.getBool("GuideMessage"), true) << "the registered default shows through again";
  d.set("SaveCustomQuality", 800);
  ASSERT_TRUE(d.synchronize().has_value());

  core::UserDefaults again(file_);
  EXPECT_EQ(again.getInteger("SaveCustomQuality"), 800);
  EXPECT_FALSE(again.object("SaveQuality").has_value());
  // The new instance registers no defaults, so object() sees only what the file holds: neither the
  // registered defaults nor the removed key were written.
  EXPECT_FALSE(again.object("GuideMessage").has_value());
}

TEST_F(UserDefaultsTest, TypedGettersConvertOnlyBetweenNumbersAndBooleans) {
  core::UserDefaults d(file_);
  d.set("yes", true);
  d.set("two", 2);
  d.set("zero", 0);
  d.set("real", 2.9);
  d.set("negReal", -2.9);
  d.set("hugeReal", 1e300);
  d.set("text", "12");
  d.set("data", core::Data{1});
  // Expected results for each key: getInteger truncates reals toward zero (2.9 gives 2, -2.9 gives
  // -2), any nonzero number reads as true, and 1e300 is beyond int64 so it gives no integer; text,
  // even "12", and data convert to nothing.
  struct Case {
    const char* key;
    std::optional<bool> b;
    std::optional<int64_t> i;
    std::optional<double> f;
  } cases[] = {
      {"yes", true, 1, 1.0},
      {"two", true, 2, 2.0},
      {"zero", false, 0, 0.0},
      {"real", true, 2, 2.9},
      {"negReal", true, -2, -2.9},
      {"hugeReal", true, std::nullopt, 1e300},
      {"text", std::nullopt, std::nullopt, std::nullopt},
      {"data", std::nullopt, std::nullopt, std::nullopt},
      {"absent", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(d.getBool(c.key), c.b) << c.key;
    EXPECT_EQ(d.getInteger(c.key), c.i) << c.key;
    EXPECT_EQ(d.getDouble(c.key), c.f) << c.key;
  }
  EXPECT_FALSE(d.getString("two").has_value());
  EXPECT_FALSE(d.getData("text").has_value());
  EXPECT_FALSE(d.getArray("text").has_value());
  EXPECT_FALSE(d.getDictionary("text").has_value());
  d.set("text", Value());
  EXPECT_FALSE(d.object("text").has_value()) << "a null value removes the key";
}

TEST_F(UserDefaultsTest, MissingOrCorruptFilesStartEmptyAndAreReplaced) {
  // None of these can be read as settings: an empty file, text that is no property list, a list
  // whose root is an array instead of a dictionary, and a short text that begins like a binary
  // property list.
  const std::string corrupt[] = {
      "",
      "garbage that is no property list",
      "<?xml version=\"1.0\"?><plist><array><string>a</string></array></plist>",
      std::string("bplist00\x00\x01", 10),
  };
  {
    core::UserDefaults none(file_);
    EXPECT_FALSE(none.object("anything").has_value());
    ASSERT_TRUE(none.synchronize().has_value());
    EXPECT_FALSE(fs::exists(file_)) << "nothing changed, nothing written";
  }
  for (const auto& text : corrupt) {
    writeFile(text);
    core::UserDefaults d(file_);
    EXPECT_FALSE(d.object("anything").has_value());
    d.set("fresh", 1);
    ASSERT_TRUE(d.synchronize().has_value());
    // A fresh instance reads the file back, which shows the corrupt file was replaced by the new
    // save.
    EXPECT_EQ(core::UserDefaults(file_).getInteger("fresh"), 1);
  }
}

TEST_F(UserDefaultsTest, FailedSynchronizeIsReportedAndKeepsTheOldFile) {
  {
    core::UserDefaults d(file_);
    d.set("RateCountKey", 1);
    ASSERT_TRUE(d.synchronize().has_value());
  }
  core::UserDefaults d(file_);
  d.set("RateCountKey", 2);
  // Makes the next atomic save fail at its rename step, so the old file stays in place.
  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::Rename);
  EXPECT_FALSE(d.synchronize().has_value());
  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None);
  EXPECT_EQ(core::UserDefaults(file_).getInteger("RateCountKey"), 1);
  ASSERT_TRUE(d.synchronize().has_value()) << "still pending after the failure";
  EXPECT_EQ(core::UserDefaults(file_).getInteger("RateCountKey"), 2);

  std::ofstream(dir_ + "/blocker") << "a file where the folder should be";
  // A regular file named blocker stands where a folder is needed, so the save cannot make its
  // path, and the error text names that path.
  core::UserDefaults blocked(dir_ + "/blocker/prefs.plist");
  blocked.set("k", 1);
  auto result = blocked.synchronize();
  ASSERT_FALSE(result.has_value());
  EXPECT_NE(result.error().find("blocker"), std::string::npos) << result.error();

  core::UserDefaults unstorable(file_);
  // Bytes that are not valid UTF-8 can be set, but the save refuses them and reports the failure.
  unstorable.set("bad", "\xFF\xFE");
  EXPECT_FALSE(unstorable.synchronize().has_value());
}

TEST_F(UserDefaultsTest, SettingsFilesWithNulInAStringAreRefusedAndLaterSavesWork) {
  // Found by fuzzing: a string holding U+0000 (UTF-16) or NUL (ASCII, which was cut there) used to be
  // read, after which every save failed, as the writer cannot write it.
  for (const char* name : {"settings_utf16_nul.plist", "settings_ascii_nul.plist"}) {
    SCOPED_TRACE(name);
    fs::create_directories(fs::path(file_).parent_path());
    // Each fixture file is copied over the settings path; QUILT_FIXTURE_DIR is defined outside
    // this file.
    fs::copy_file(std::string(QUILT_FIXTURE_DIR) + "/core/hostile/" + name, file_,
                  fs::copy_options::overwrite_existing);
    core::UserDefaults d(file_);
    EXPECT_FALSE(d.object("lastFont").has_value());
    EXPECT_FALSE(d.object("generation").has_value()) << "the file is refused as a whole";
    d.set("lastFont", "Helvetica");
    // The refused file left nothing in memory, so this save writes only lastFont.
    ASSERT_TRUE(d.synchronize().has_value());
    EXPECT_EQ(core::UserDefaults(file_).getString("lastFont"), "Helvetica");
  }
}

TEST_F(UserDefaultsTest, TemporaryFilesOfSavesCutShortAreRemovedAtTheNextStart) {
  // A process killed while saving leaves its temporary file; the next start removes it.
  const std::string folder = fs::path(file_).parent_path().string();
  fs::create_directories(folder);
  // Counts the files in the settings folder whose names start with the settings file's name
  // followed by ".tmp-".
  auto temporaries = [&] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
      count += entry.path().filename().string().starts_with("quiltorama.plist.tmp-");
    return count;
  };
  // Kill a saving process until it leaves a temporary file behind (the first kill nearly always does).
  for (int attempt = 0; attempt < 20 && temporaries() == 0; ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop: it keeps saving 1 MiB payloads until the kill below ends
    // it.
    if (child == 0) {
      core::UserDefaults d(file_);
      for (int64_t i = 0;; ++i) {
        d.set("payload", core::Data(size_t{1} << 20, static_cast<uint8_t>(i)));
        (void)d.synchronize();
      }
    }
    // Polls every 100 microseconds, up to 100000 times (about ten seconds), for a temporary file,
    // then kills the child at once so it gets no chance to clean up.
    for (int wait = 0; wait < 100000 && temporaries() == 0; ++wait)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    kill(child, SIGKILL);
    // Reaps the child, so nothing writes to the folder after this point.
    waitpid(child, nullptr, 0);
  }
  ASSERT_GT(temporaries(), 0);
  core::UserDefaults restarted(file_);
  // Opening the store is what removes the leftover temporaries.
  EXPECT_EQ(temporaries(), 0);
  // The file is absent if the child was killed before its first save completed; if it exists, it
  // must hold a full 1 MiB payload.
  if (fs::exists(file_)) {
    auto payload = restarted.getData("payload");
    ASSERT_TRUE(payload.has_value()) << "the last save is whole";
    EXPECT_EQ(payload->size(), size_t{1} << 20);
  }
}

TEST_F(UserDefaultsTest, ManyThreadsReadAndWriteTogether) {
  core::UserDefaults d(file_);
  // Each thread's read of "shared" gets the registered value, and no thread ever writes that key.
  d.registerDefaults({{"shared", 0}});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&d, t] {
      for (int i = 0; i < 200; ++i) {
        d.set("thread" + std::to_string(t), i);
        (void)d.getInteger("shared");
        (void)d.object("thread" + std::to_string((t + 1) % 4));
        if (i % 50 == 0) {
          // Saves happen at i = 0, 50, 100 and 150 while other threads keep setting keys, and each
          // save must succeed.
          EXPECT_TRUE(d.synchronize().has_value());
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_TRUE(d.synchronize().has_value());
  core::UserDefaults again(file_);
  // The last value each thread set is 199, and the final save must have written it.
  for (int t = 0; t < 4; ++t) EXPECT_EQ(again.getInteger("thread" + std::to_string(t)), 199);
}

}  // namespace
