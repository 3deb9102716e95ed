#include "platform/core/parallel_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/thread.h"

namespace {

TEST(ParallelParts, EveryPartRunsOnceAndWhatItWroteIsSeen) {
  for (size_t parts : {0u, 1u, 2u, 3u, 8u, 33u, 200u}) {
    SCOPED_TRACE(parts);
    std::vector<size_t> written(parts, 0);  // plain values: the return must make them visible
    std::atomic<size_t> runs{0};
    core::runInParts(parts, [&](size_t part) {
      written[part] += part + 1;
      ++runs;
    });
    EXPECT_EQ(runs.load(), parts);
    for (size_t i = 0; i < parts; ++i) EXPECT_EQ(written[i], i + 1);
  }
}

// Each of two parts waits for the other to begin: run one after the other, the first would wait in vain.
TEST(ParallelParts, PartsRunAtOnce) {
  if (core::processorsAvailable() < 2) GTEST_SKIP() << "one processor: parts run one after another";
  std::atomic<int> begun{0};
  std::atomic<int> sawTheOther{0};
  core::runInParts(2, [&](size_t) {
    ++begun;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (begun.load() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    if (begun.load() == 2) ++sawTheOther;
  });
  EXPECT_EQ(sawTheOther.load(), 2);
}

// makeInOrder hands results over only on the calling thread's part: workers woken before the caller gets
// to the parts must leave it one, or they wait for it forever. Many rounds, so that some find the workers
// quicker than the caller.
TEST(ParallelParts, TheFirstPartRunsOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  for (size_t parts : {1u, 2u, 8u, 33u}) {
    SCOPED_TRACE(parts);
    int elsewhere = 0;
    for (int round = 0; round < 300; ++round) {
      std::thread::id firstOn;
      core::runInParts(parts, [&](size_t part) {
        if (part == 0) firstOn = std::this_thread::get_id();
      });
      if (firstOn != caller) ++elsewhere;
    }
    EXPECT_EQ(elsewhere, 0);
  }
}

TEST(ParallelParts, APartAskingForPartsRunsThemOnItsOwnThread) {
  constexpr size_t kOuter = 4, kInner = 5;
  std::vector<std::vector<int>> ran(kOuter, std::vector<int>(kInner, 0));
  std::atomic<int> elsewhere{0};
  core::runInParts(kOuter, [&](size_t outer) {
    const std::thread::id own = std::this_thread::get_id();
    core::runInParts(kInner, [&](size_t inner) {
      ++ran[outer][inner];
      if (std::this_thread::get_id() != own) ++elsewhere;
    });
  });
  for (const auto& row : ran) EXPECT_EQ(row, std::vector<int>(kInner, 1));
  EXPECT_EQ(elsewhere.load(), 0);
}

TEST(ParallelParts, JobsOfSeveralThreadsAtOnceAllComplete) {
  constexpr int kThreads = 3, kJobs = 40;
  constexpr size_t kParts = 6;
  std::vector<std::vector<size_t>> sums(kThreads, std::vector<size_t>(kParts, 0));
  {
    std::vector<core::Thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back("job thread", [&sums, t] {
        for (int job = 0; job < kJobs; ++job)
          core::runInParts(kParts, [&](size_t part) { sums[t][part] += part; });
      });
    }
  }  // joined
  for (const auto& own : sums) {
    for (size_t part = 0; part < kParts; ++part) EXPECT_EQ(own[part], part * kJobs);
  }
}

TEST(ParallelParts, RangesCoverTheItemsInAlignedNearlyEqualRuns) {
  struct Case {
    size_t items, parts, alignment;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{10, 3, 1}, Case{1000, 7, 64}, Case{100, 8, 64}, Case{5, 1, 16},
                        Case{8 * 64 + 3, 8, 64}, Case{7990272, 8, 64}}) {
    SCOPED_TRACE(testing::Message() << c.items << " items, " << c.parts << " parts of " << c.alignment);
    size_t next = 0, shortest = SIZE_MAX, longest = 0;
    for (size_t part = 0; part < c.parts; ++part) {
      const core::PartRange range = core::partRange(c.items, c.parts, part, c.alignment);
      EXPECT_EQ(range.begin, next);
      EXPECT_LE(range.begin, range.end);
      EXPECT_EQ(range.begin % c.alignment, 0u);
      next = range.end;
      if (part + 1 < c.parts) {
        EXPECT_EQ((range.end - range.begin) % c.alignment, 0u);
        shortest = std::min(shortest, range.end - range.begin);
        longest = std::max(longest, range.end - range.begin);
      }
    }
    EXPECT_EQ(next, c.items);
    if (c.parts > 1) {
      EXPECT_LE(longest - shortest, c.alignment);
    }
  }
}

TEST(ParallelParts, PartsAreOnePerProcessorAndNoneTooSmall) {
  const size_t processors = core::processorsAvailable();
  ASSERT_GE(processors, 1u);
  EXPECT_EQ(core::partsFor(0, 100), 1u);
  EXPECT_EQ(core::partsFor(199, 100), 1u);
  EXPECT_EQ(core::partsFor(300, 100), std::min<size_t>(3, processors));
  EXPECT_EQ(core::partsFor(size_t{1} << 40, 1), processors);
  EXPECT_EQ(core::partsFor(5, 0), std::min<size_t>(5, processors));
}

}  // namespace
