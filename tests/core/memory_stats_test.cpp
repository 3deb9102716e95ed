#include "platform/core/memory_stats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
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

TEST(ProcessMemory, ReadsTheFourFiguresFromStatusText) {
  const std::string text =
      "Name:\tbench\nVmPeak:\t  300000 kB\nVmSize:\t  200000 kB\nVmHWM:\t   50000 kB\n"
      "VmRSS:\t   40000 kB\nThreads:\t1\n";
  const auto memory = core::parseProcessStatus(text);
  ASSERT_TRUE(memory.has_value());
  EXPECT_EQ(memory->resident, 40000 * KiB);
  EXPECT_EQ(memory->residentPeak, 50000 * KiB);
  EXPECT_EQ(memory->mapped, 200000 * KiB);
  EXPECT_EQ(memory->mappedPeak, 300000 * KiB);
  EXPECT_FALSE(core::parseProcessStatus("VmRSS: 1 kB\nVmHWM: 1 kB\nVmSize: 1 kB\n"));  // no peak
  EXPECT_FALSE(core::parseProcessStatus(text + "VmRSS: 7 kB\n"));                      // twice
  EXPECT_FALSE(core::parseProcessStatus("VmRSS: x kB\nVmHWM: 1 kB\nVmSize: 1 kB\nVmPeak: 1 kB\n"));
}

TEST(ProcessMemory, ThePeakSeesTouchedMemoryAndCanStartAfresh) {
  const auto before = core::readProcessMemory();
  ASSERT_TRUE(before.has_value());
  // Mapped directly, so that unmapping certainly gives the memory back (an allocator may keep it).
  constexpr size_t kBytes = size_t{64} << 20;
  void* block = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(block, MAP_FAILED);
  std::memset(block, 1, kBytes);
  const auto during = core::readProcessMemory();
  munmap(block, kBytes);
  ASSERT_TRUE(during.has_value());
  EXPECT_GE(during->residentPeak, before->resident + kBytes / 2);
  EXPECT_GE(during->mappedPeak, before->mapped + kBytes);
  core::restartResidentPeak();
  const auto after = core::readProcessMemory();
  ASSERT_TRUE(after.has_value());
  // The unmapped 64 MB no longer count: the peak starts from what is resident now.
  EXPECT_LT(after->residentPeak, during->residentPeak - kBytes / 2);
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
