#include "model/filters/histograms.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace quilt {
namespace {

std::array<Limits, 3> wholeChannelLimits(const FilterBitmap& b, double threshold) {
  const auto histograms = channelHistograms(b.view());
  std::array<Limits, 3> limits;
  for (int c = 0; c < 3; ++c) limits[c] = findLimits(histograms[c], b.pixelCount(), threshold);
  return limits;
}

Limits wholeCombinedLimits(const FilterBitmap& b, double threshold) {
  const auto h = channelHistograms(b.view());
  Histogram sum;
  for (int v = 0; v < 256; ++v) sum[v] = h[0][v] + h[1][v] + h[2][v];
  return findLimits(sum, b.pixelCount(), threshold);
}

FilterBitmap picture(int width, int height, const std::function<ColorWord(int x, int y)>& colour) {
  FilterBitmap b = FilterBitmap::make(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) b.setPixel(x, y, colour(x, y));
  }
  return b;
}

// Whether the quick way's sample takes the pixel.
bool sampled(int x, int y) {
  return x % 2 == 1 && y % 16 == 8;
}

// Large enough (over a megapixel) for the sampled way to be taken.
constexpr int kWidth = 1280, kHeight = 840;

struct Picture {
  const char* name;
  std::function<ColorWord(int x, int y)> colour;
};

// The sampled limits are the whole histogram's, for photos and for pictures that mislead the sample.
TEST(Histograms, SampledLimitsAreTheWholeHistogramsLimits) {
  std::mt19937 random(3);
  const Picture pictures[] = {
      {"gradients with grain",
       [&](int x, int y) {
         const int grain = static_cast<int>(random() % 16) - 8;
         return colorWord(std::clamp(30 + 200 * x / kWidth + grain, 0, 255),
                          std::clamp(20 + 180 * y / kHeight + grain, 0, 255), (x + y) % 256);
       }},
      {"noise", [&](int, int) { return static_cast<ColorWord>(random()) | kOpaqueBits; }},
      // The pixels the sample takes (every other one of every 16th row) are black and the others white, or a
      // spread of greys: the sample misleads.
      {"sampled pixels differ from the rest",
       [](int x, int y) { return sampled(x, y) ? colorWord(0, 0, 0) : colorWord(255, 255, 255); }},
      {"sampled pixels dark, the others a spread of greys",
       [](int x, int y) {
         return sampled(x, y) ? colorWord(5, 5, 5) : colorWord(x % 256, x % 256, x % 256);
       }},
      {"flat grey", [](int, int) { return colorWord(128, 128, 128); }},
      {"two greys", [](int x, int) { return x < 640 ? colorWord(50, 60, 70) : colorWord(200, 190, 180); }},
      {"bright picture with a thin dark edge",
       [](int x, int y) {
         return x < 4 ? colorWord(0, 10, 20) : colorWord(220 + y % 30, 230, 240 + x % 10);
       }},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    const FilterBitmap b = picture(kWidth, kHeight, p.colour);
    for (double threshold : {0.5, 1.0}) {
      EXPECT_EQ(channelLimits(b.view(), threshold), wholeChannelLimits(b, threshold)) << threshold;
      EXPECT_EQ(combinedLimits(b.view(), threshold), wholeCombinedLimits(b, threshold)) << threshold;
    }
  }
}

// Whatever path the processor takes, the tail counts are the one-pixel-at-a-time counts; sizes cover
// whole groups of 16 pixels and a tail, bounds the empty and the full tail.
TEST(Histograms, TailCountsMatchTheOnePixelCounts) {
  std::mt19937 random(5);
  const std::array<int, 3> lowBounds[] = {{-1, 0, 40}, {255, 256, 7}, {-5, 100, 300}};
  const std::array<int, 3> highBounds[] = {{256, 255, 200}, {0, -1, 250}, {300, 128, -7}};
  for (const auto& [w, h] : {std::pair{16, 4}, std::pair{37, 3}, std::pair{5, 1}}) {
    FilterBitmap b = FilterBitmap::make(w, h);
    for (uint8_t& byte : b.pixels) byte = static_cast<uint8_t>(random());
    for (size_t k = 0; k < std::size(lowBounds); ++k) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " bounds " << k);
      TailHistograms fast, plain;
      countTails(b.view(), lowBounds[k], highBounds[k], fast);
      countTailsOneByOne(b.view(), lowBounds[k], highBounds[k], plain);
      EXPECT_EQ(fast.low, plain.low);
      EXPECT_EQ(fast.high, plain.high);
    }
  }
  // What the counts mean: pixel (10, 200, 255) with red tail up to 10, green from 200, blue from 256.
  FilterBitmap one = FilterBitmap::make(1, 1);
  one.setPixel(0, 0, colorWord(10, 200, 255));
  TailHistograms tails;
  countTails(one.view(), {10, 0, 0}, {255, 200, 256}, tails);
  EXPECT_EQ(tails.low[0][10], 1u);
  EXPECT_EQ(tails.high[1][200], 1u);
  EXPECT_EQ(tails.high[2][255], 0u);
  EXPECT_EQ(tails.low[1][200] + tails.low[2][255] + tails.high[0][10], 0u);
}

}  // namespace
}  // namespace quilt
