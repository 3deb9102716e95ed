#include "platform/core/memory_stats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using core::MemoryStats;
using core::parseMemoryInfo;

constexpr uint64_t KiB = 1024;

TEST(MemoryStats, ReadsTotalAndAvailableFromMeminfoText) {
  const std::string text =
      "MemTotal:       16318536 kB\n"
      "MemFree:         1000000 kB\n"
      "MemAvailable:   12000000 kB\n"
      "Buffers:          200000 kB\n"
      "HugePages_Total:       0\n"
      "Hugepagesize:       2048 kB\n";
  const auto stats = parseMemoryInfo(text);
  ASSERT_TRUE(stats.has_value());
  EXPECT_EQ(stats->totalBytes, 16318536 * KiB);
  EXPECT_EQ(stats->freeBytes, 12000000 * KiB) << "free is what is available, not MemFree";
  EXPECT_EQ(stats->usedBytes, (16318536 - 12000000) * KiB);
}

TEST(MemoryStats, FiguresBeyond32BitsStayWhole) {
  // A 64 GiB machine: byte counts that would wrap in 32 bits.
  const auto stats = parseMemoryInfo("MemTotal: 67108864 kB\nMemAvailable: 33554432 kB\n");
  ASSERT_TRUE(stats.has_value());
  EXPECT_EQ(stats->totalBytes, uint64_t{64} << 30);
  EXPECT_EQ(stats->freeBytes, uint64_t{32} << 30);
}

struct ParseCase {
  const char* what;
  const char* text;
  bool valid;
};

TEST(MemoryStats, AcceptsHarmlessVariationsAndRejectsMalformedOrHostileText) {
  const ParseCase cases[] = {
      {"order does not matter", "MemAvailable: 1 kB\nMemTotal: 2 kB\n", true},
      {"no final newline", "MemTotal: 2 kB\nMemAvailable: 1 kB", true},
      {"tabs and carriage returns", "MemTotal:\t2 kB\r\nMemAvailable:\t1\tkB\r\n", true},
      {"all of it available", "MemTotal: 5 kB\nMemAvailable: 5 kB\n", true},
      {"empty", "", false},
      {"available missing (old kernels)", "MemTotal: 2 kB\nMemFree: 1 kB\n", false},
      {"total missing", "MemAvailable: 1 kB\n", false},
      {"more available than total", "MemTotal: 1 kB\nMemAvailable: 2 kB\n", false},
      {"no number", "MemTotal: kB\nMemAvailable: 1 kB\n", false},
      {"negative", "MemTotal: -2 kB\nMemAvailable: 1 kB\n", false},
      {"no unit", "MemTotal: 2\nMemAvailable: 1 kB\n", false},
      {"other unit", "MemTotal: 2 MB\nMemAvailable: 1 kB\n", false},
      {"junk after the unit", "MemTotal: 2 kB xyz\nMemAvailable: 1 kB\n", false},
      {"bytes overflow 64 bits", "MemTotal: 18014398509481984 kB\nMemAvailable: 1 kB\n", false},
      {"number overflows 64 bits", "MemTotal: 99999999999999999999999 kB\nMemAvailable: 1 kB\n", false},
      {"a figure twice", "MemTotal: 2 kB\nMemTotal: 9 kB\nMemAvailable: 1 kB\n", false},
      {"key prefix only", "MemTotalX: 2 kB\nMemAvailable: 1 kB\n", false},
      {"binary noise", "\x01\xff\x00:\xfe kB\n", false},
  };
  for (const auto& c : cases) {
    const std::string text = c.what == std::string("binary noise") ? std::string(c.text, 10) : c.text;
    EXPECT_EQ(parseMemoryInfo(text).has_value(), c.valid) << c.what;
  }
}

TEST(MemoryStats, ThisHostHasFiguresThatAddUp) {
  const auto stats = core::readMemoryStats();
  ASSERT_TRUE(stats.has_value());
  EXPECT_GT(stats->totalBytes, 0u);
  EXPECT_EQ(stats->freeBytes + stats->usedBytes, stats->totalBytes);
}

TEST(MemoryStats, LogLineCarriesTheTagAndTheThreeFigures) {
  testing::internal::CaptureStderr();
  core::logMemoryUsage("app start");
  core::logMemoryUsage(nullptr);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_THAT(out, testing::ContainsRegex("\\] app start> free: [0-9]+ used: [0-9]+ total: [0-9]+\n"));
  EXPECT_THAT(out, testing::ContainsRegex("\\] free: [0-9]+ used: [0-9]+ total: [0-9]+\n"));
}

}  // namespace
