/*
 * Checks the integer pickers and the cell colour draw, all driven by one seeded generator. The
 * tests cover ranges that fit, ranges too small or inverted (which still finish and log the
 * function's name to stderr), the excluded-value rule, repeatability under the same seed, and that
 * colours come only from the colour table.
 */
#include "foundation/random_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/app_values.h"
#include "platform/core/random.h"

namespace {

using namespace quilt;

TEST(RandomChoice, DistinctValuesCoverTheRange) {
  core::seedRandom(7);
  for (int round = 0; round < 20; ++round) {
    std::vector<int> values(10, -1);
    // Ten slots over the ten values 5..14 leave no choice but a permutation, and the return value
    // is the last one filled.
    const int last = pickDistinctRandoms(5, 14, values);
    EXPECT_EQ(last, values.back());
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  }
}

TEST(RandomChoice, NothingToFillAnswersLow) {
  std::vector<int> none;
  // With no slots to fill, the answer is the lower bound.
  EXPECT_EQ(pickDistinctRandoms(3, 9, none), 3);
}

TEST(RandomChoice, TooSmallOrEmptyRangesFinish) {
  core::seedRandom(1);
  std::vector<int> five(5, -1);
  testing::internal::CaptureStderr();
  pickDistinctRandoms(0, 2, five);
  std::set<int> firstThree(five.begin(), five.begin() + 3);
  // Only three values exist for five slots. The first three still come out distinct, and the
  // remaining two repeat values from within the range.
  EXPECT_EQ(firstThree, (std::set<int>{0, 1, 2}));
  for (int v : five) EXPECT_TRUE(v >= 0 && v <= 2);
  std::vector<int> backwards(3, -1);
  EXPECT_EQ(pickDistinctRandoms(5, 4, backwards), 5);
  // When the upper bound is below the lower one, every slot gets the lower bound, and that is also
  // the answer.
  EXPECT_EQ(backwards, (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(randomIntExcept(3, 3, 3), 3);
  // With high below low, the answer is low; in the line above, the only value in range is the
  // excluded one, and it is answered anyway.
  EXPECT_EQ(randomIntExcept(9, 2, 0), 9);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("pickDistinctRandoms"), std::string::npos);
  EXPECT_NE(log.find("randomIntExcept"), std::string::npos);
}

TEST(RandomChoice, ExceptNeverAnswersTheExcludedValue) {
  core::seedRandom(3);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int v = randomIntExcept(0, 3, 2);
    EXPECT_NE(v, 2);
    EXPECT_TRUE(v >= 0 && v <= 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 3}));
  // With one value besides the excluded one, the answer is forced; an excluded value outside the
  // range excludes nothing.
  EXPECT_EQ(randomIntExcept(0, 1, 0), 1);
  EXPECT_EQ(randomIntExcept(4, 4, 0), 4);
}

TEST(RandomChoice, SameSeedSameDraws) {
  std::vector<int> a(6), b(6);
  core::seedRandom(42);
  pickDistinctRandoms(0, 99, a);
  const gfx::Color ca = randomCellColor();
  core::seedRandom(42);
  pickDistinctRandoms(0, 99, b);
  // One seed drives both the integer draws and the colour draw, so reseeding repeats the whole
  // sequence of both.
  EXPECT_EQ(a, b);
  EXPECT_EQ(randomCellColor(), ca);
}

TEST(RandomChoice, CellColorsComeFromTheTable) {
  core::seedRandom(5);
  std::set<uint32_t> table(kCellColors.begin(), kCellColors.end());
  for (int i = 0; i < 100; ++i) {
    const gfx::Color c = randomCellColor();
    // Components are scaled from 0..1 to 0..255 and rounded, then packed as opaque ARGB to match
    // the table's form. For example, r 1, g 0.5, b 0 gives 0xFFFF8000, since 127.5 rounds to 128.
    const uint32_t argb = 0xFF000000u | (static_cast<uint32_t>(std::lround(c.r * 255)) << 16) |
                          (static_cast<uint32_t>(std::lround(c.g * 255)) << 8) |
                          static_cast<uint32_t>(std::lround(c.b * 255));
    EXPECT_TRUE(table.count(argb)) << std::hex << argb;
    EXPECT_EQ(c.a, 1);
  }
}

}  // namespace
