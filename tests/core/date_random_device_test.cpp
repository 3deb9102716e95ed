/*
 * Checks date formatting against time-zone settings, UUID shape, the seedable random source and
 * the device profile read from an ini file. ScopedTimeZone swaps the TZ variable around each case
 * so local-time formatting follows it and nothing leaks into later tests. The random tests reseed
 * the one shared source before each sequence they compare, so their expectations depend on no draw
 * happening between the seed and the draws. Table-driven cases carry their input in the failure
 * message so a failing row can be told apart.
 */
#include "platform/core/date_format.h"
#include "platform/core/device_profile.h"
#include "platform/core/random.h"
#include "platform/core/uuid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets TZ for the test's lifetime.
class ScopedTimeZone {
 public:
  // The old value is kept only when TZ was set, so the destructor can tell an unset variable from
  // one set to any string; tzset is needed because the C library reads TZ once and caches the
  // zone.
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Rerunning tzset after restoring makes later local-time calls see the restored zone rather than
  // the cached test zone.
  ~ScopedTimeZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty means TZ was unset on entry and must be unset again, not set to an empty string.
  std::optional<std::string> old_;
};

// 2013-01-02T03:04:05.678Z.
const core::Date kSample = core::dateFromUnixTime(1357095845.678);

TEST(DateFormat, PatternsInLocalTime) {
  // POSIX zone strings count hours west of UTC, so "JST-9" is nine hours ahead: 03:04 UTC shows as
  // 12:04, "EST5" gives 22:04 on the day before, and "IST-5:30" gives 08:34. Quoted text is copied
  // as is, a doubled quote gives one quote, an unclosed quote runs to the end, and "SSSSSSSS" pads
  // the .678 fraction with zeros to 67800000.
  struct Case {
    const char* zone;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"UTC0", "yyyyMMddHHmmss", "20130102030405"},
      {"JST-9", "yyyyMMddHHmmss", "20130102120405"},
      {"JST-9", "yyyy.MM.dd HH:mm", "2013.01.02 12:04"},
      {"JST-9", "yyyy/MM/dd H:mm:ss ZZZ", "2013/01/02 12:04:05 +0900"},
      {"UTC0", "yyyy/MM/dd H:mm:ss ZZZ", "2013/01/02 3:04:05 +0000"},
      {"EST5", "yyyy-MM-dd HH:mm ZZZ", "2013-01-01 22:04 -0500"},
      {"IST-5:30", "HH:mm Z", "08:34 +0530"},
      {"UTC0", "yy M d H m s", "13 1 2 3 4 5"},
      {"UTC0", "ss.SSS", "05.678"},
      {"UTC0", "'Quiltorama_'yyyyMMdd", "Quiltorama_20130102"},
      {"UTC0", "HH 'o''clock' ''", "03 o'clock '"},
      {"UTC0", "'unterminated yyyy", "unterminated yyyy"},
      {"UTC0", "", ""},
      {"UTC0", "x-y:z", "x-2013:z"},
      {"UTC0", "SSSSSSSS", "67800000"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so each case restores TZ before the next one sets its own.
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(core::formatDate(kSample, c.pattern), c.expected) << c.zone << " " << c.pattern;
  }
}

TEST(DateFormat, UtcIgnoresTheLocalZone) {
  ScopedTimeZone zone("JST-9");
  EXPECT_EQ(core::formatDate(kSample, "yyyy-MM-dd HH:mm:ss ZZZ", core::TimeZone::Utc),
            "2013-01-02 03:04:05 +0000");
  EXPECT_EQ(core::formatDate(kSample, "yyyy-MM-dd HH:mm:ss ZZZ", core::TimeZone::Local),
            "2013-01-02 12:04:05 +0900");
}

TEST(DateFormat, EpochsAndNow) {
  // Date counts seconds from a reference date that formats as 2001-01-01 00:00:00 UTC, so
  // converting to Unix time adds 978307200 seconds.
  EXPECT_EQ(core::unixTime(core::Date{0}), 978307200.0);
  EXPECT_EQ(core::dateFromUnixTime(978307200.0).secondsSinceReferenceDate, 0.0);
  // time() truncates to whole seconds and is read first, so the later, finer reading can only be
  // equal or larger; five seconds allows for a slow machine.
  const double before = static_cast<double>(std::time(nullptr));
  const double now = core::unixTime(core::currentDate());
  EXPECT_GE(now, before);
  EXPECT_LT(now, before + 5);
  ScopedTimeZone zone("UTC0");
  EXPECT_EQ(core::formatDate(core::Date{0}, "yyyy-MM-dd HH:mm:ss"), "2001-01-01 00:00:00");
  // Half a second before the reference date crosses back into the previous year, and "S" prints
  // the fraction as tenths.
  EXPECT_EQ(core::formatDate(core::Date{-0.5}, "yyyy-MM-dd HH:mm:ss.S"), "2000-12-31 23:59:59.5");
}

TEST(Uuid, RandomVersionFourInUpperCase) {
  std::set<std::string> seen;
  core::seedRandom(7);  // the seedable source must not make UUIDs repeat
  for (int i = 0; i < 1000; ++i) {
    const std::string u = core::makeUuid();
    ASSERT_EQ(u.size(), 36u) << u;
    for (size_t k = 0; k < u.size(); ++k) {
      // Hyphens sit at the 8-4-4-4-12 group boundaries; every other character must be an uppercase
      // hex digit.
      if (k == 8 || k == 13 || k == 18 || k == 23)
        EXPECT_EQ(u[k], '-') << u;
      else
        EXPECT_TRUE((u[k] >= '0' && u[k] <= '9') || (u[k] >= 'A' && u[k] <= 'F')) << u;
    }
    // Position 14 holds the version digit and position 19 the variant, which must be one of 8, 9,
    // A or B.
    EXPECT_EQ(u[14], '4') << u;
    EXPECT_NE(std::string("89AB").find(u[19]), std::string::npos) << u;
    seen.insert(u);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(Random, SeedMakesDrawsRepeatable) {
  // Mixing all three kinds of draw in a fixed order shows the seed fixes the sequence they share,
  // not just one function's.
  auto draw = [] {
    std::vector<double> values;
    for (int i = 0; i < 20; ++i) {
      values.push_back(static_cast<double>(core::randomInt(1000)));
      values.push_back(core::randomReal());
      values.push_back(core::randomUInt32());
    }
    return values;
  };
  core::seedRandom(42);
  const auto first = draw();
  core::seedRandom(42);
  EXPECT_EQ(draw(), first);
  core::seedRandom(43);
  EXPECT_NE(draw(), first);
}

TEST(Random, RangesAndUniformity) {
  core::seedRandom(2024);
  // A bound of zero, a negative bound and a bound of one all give 0.
  EXPECT_EQ(core::randomInt(0), 0);
  EXPECT_EQ(core::randomInt(-5), 0);
  EXPECT_EQ(core::randomInt(1), 0);
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) {
    const int64_t v = core::randomInt(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++counts[v];
  }
  // 60000 draws over six faces average 10000 each; 500 either way allows for ordinary spread.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double r = core::randomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    sum += r;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  // A bound of 2^62 + 1 checks that large ranges still give results from 0 up to 2^62.
  const int64_t big = int64_t{1} << 62;
  for (int i = 0; i < 100; ++i) {
    const int64_t v = core::randomInt(big + 1);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, big);
  }
}

TEST(Random, ThreadsShareOneSequence) {
  // Four threads drawing together consume exactly the draws one thread would see.
  core::seedRandom(5);
  // Multisets drop the order, which depends on thread scheduling; equal multisets show no draw was
  // lost or repeated between threads.
  std::multiset<uint32_t> expected;
  for (int i = 0; i < 4000; ++i) expected.insert(core::randomUInt32());
  core::seedRandom(5);
  std::vector<std::vector<uint32_t>> drawn(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&drawn, t] {
      // Each thread writes only its own vector, so filling drawn needs no lock.
      for (int i = 0; i < 1000; ++i) drawn[t].push_back(core::randomUInt32());
    });
  for (auto& th : threads) th.join();
  std::multiset<uint32_t> got;
  for (const auto& d : drawn) got.insert(d.begin(), d.end());
  EXPECT_EQ(got, expected);
}

// Missing, empty or invalid files leave the defaults scale 2 and height 480. Comment lines with #
// or ;, section headers, surrounding spaces and CR are skipped or trimmed; unknown keys and junk
// lines are ignored. Scale 3, empty values, trailing text and numbers too large to parse are
// rejected.
TEST(DeviceProfile, ScreenSettingsFromTheIniFile) {
  char pattern[] = "/tmp/device_test.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string ini = dir + "/device.ini";
  struct Case {
    const char* text;  // nullptr: no file
    int scale, height;
  } cases[] = {
      {nullptr, 2, 480},
      {"", 2, 480},
      {"scale=1\nheight=568\n", 1, 568},
      {"# phone\n  scale = 1 \r\n; tall\n[screen]\nheight= 568\n", 1, 568},
      {"scale=3\nheight=600\n", 2, 480},
      {"scale=\nheight=abc\n", 2, 480},
      {"scale=1.5\nheight=568x\n", 2, 480},
      {"scale=99999999999999999999\n", 2, 480},
      {"nonsense line\ncolour=red\nscale=1\n", 1, 480},
      {"height=568\nheight=480\n", 2, 480},
  };
  for (const auto& c : cases) {
    fs::remove(ini);
    // The temporary stream is flushed and closed at the end of this statement, before the profile
    // is loaded.
    if (c.text) std::ofstream(ini) << c.text;
    const core::DeviceProfile p = core::loadDeviceProfile(ini);
    EXPECT_EQ(p.scale, c.scale) << (c.text ? c.text : "(none)");
    EXPECT_EQ(p.screenHeight, c.height) << (c.text ? c.text : "(none)");
  }
  fs::remove_all(dir);
}

TEST(DeviceProfile, MachineFacts) {
  // A missing ini file still yields the facts read from the machine.
  const core::DeviceProfile p = core::loadDeviceProfile("/nonexistent/device.ini");
  EXPECT_FALSE(p.pad);
  EXPECT_FALSE(p.osVersion.empty());
  EXPECT_GT(p.physicalMemory, uint64_t{1} << 20);
  EXPECT_GE(p.cpuCount, 1);
  // Equal addresses show deviceProfile returns one stored object rather than loading again.
  EXPECT_EQ(&core::deviceProfile(), &core::deviceProfile()) << "loaded once";
}

}  // namespace
