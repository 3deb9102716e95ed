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

// Pictures large enough (over a megapixel) for the sampled way to be taken, and with the rows it samples:
// every 16th, and from 4 megapixels on every 32nd.
struct SampledSize {
  int width, height, rowStep;
  // Whether the quick way's sample takes the pixel.
  bool sampled(int x, int y) const { return x % 2 == 1 && y % rowStep == rowStep / 2; }
};
constexpr SampledSize kSampledSizes[] = {{1280, 840, 16}, {2048, 2100, 32}};

struct Picture {
  const char* name;
  std::function<ColorWord(int x, int y)> colour;
};

// The sampled limits are the whole histogram's, for photos and for pictures that mislead the sample.
TEST(Histograms, SampledLimitsAreTheWholeHistogramsLimits) {
  std::mt19937 random(3);
  for (const SampledSize& size : kSampledSizes) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    const auto sampled = [&size](int x, int y) { return size.sampled(x, y); };
    const int width = size.width, height = size.height;
    const Picture pictures[] = {
        {"gradients with grain",
         [&](int x, int y) {
           const int grain = static_cast<int>(random() % 16) - 8;
           return colorWord(std::clamp(30 + 200 * x / width + grain, 0, 255),
                            std::clamp(20 + 180 * y / height + grain, 0, 255), (x + y) % 256);
         }},
        {"noise", [&](int, int) { return static_cast<ColorWord>(random()) | kOpaqueBits; }},
        // The pixels the sample takes are black and the others white, or a spread of greys: the sample
        // misleads.
        {"sampled pixels differ from the rest",
         [&](int x, int y) { return sampled(x, y) ? colorWord(0, 0, 0) : colorWord(255, 255, 255); }},
        {"sampled pixels dark, the others a spread of greys",
         [&](int x, int y) {
           return sampled(x, y) ? colorWord(5, 5, 5) : colorWord(x % 256, x % 256, x % 256);
         }},
        // The sample sees only a mid grey, so its limits lie far inside the others' tails.
        {"sampled pixels a mid grey, the others a spread of greys",
         [&](int x, int y) {
           return sampled(x, y) ? colorWord(128, 128, 128) : colorWord(x % 256, x % 256, x % 256);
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
      const FilterBitmap b = picture(width, height, p.colour);
      for (double threshold : {0.5, 1.0}) {
        EXPECT_EQ(channelLimits(b.view(), threshold), wholeChannelLimits(b, threshold)) << threshold;
        EXPECT_EQ(combinedLimits(b.view(), threshold), wholeCombinedLimits(b, threshold)) << threshold;
      }
    }
  }
}

// Whatever path the processor takes, the tail counts are the one-pixel-at-a-time counts; sizes cover
// whole groups of 16 pixels, a tail, more groups than a byte can count and more tail values than the
// quick way buffers at a time, and a picture counted in parts at once; bounds the empty and the full tail,
// tails that overlap, tails that meet, folds none, some and all of a tail, and runs counted by value both
// short and long (up to 41 values, the longest the quick way takes, and one more).
TEST(Histograms, TailCountsMatchTheOnePixelCounts) {
  std::mt19937 random(5);
  const TailBounds bounds[] = {
      {{-1, 0, 40}, {256, 255, 200}, {0, 0, 0}, {255, 255, 255}},
      {{255, 256, 7}, {0, -1, 250}, {3, 100, 7}, {255, 200, 251}},
      {{-5, 100, 300}, {300, 128, -7}, {0, 99, 256}, {-1, 200, 255}},
      {{60, 90, 120}, {190, 170, 130}, {50, 91, -3}, {240, 169, 300}},
      // Narrow runs counted by value, 41 values long (from 0 and up to 255) and 42, beside tails folded
      // whole or empty.
      {{40, 45, 10}, {215, 230, 250}, {0, 20, 11}, {255, 255, 249}},
      {{41, 45, 10}, {214, 230, 250}, {0, 20, 11}, {255, 255, 249}},
      {{30, -1, 100}, {256, 200, 215}, {0, 0, 256}, {255, 230, -1}},
      {{30, -1, 256}, {256, 200, 215}, {0, 0, 256}, {255, 230, -1}},
      // Tails that meet: every value lies in one of them.
      {{100, 0, 254}, {101, 1, 255}, {70, 0, 220}, {130, 30, 255}},
  };
  for (const auto& [w, h] : {std::pair{16, 4}, std::pair{37, 3}, std::pair{5, 1}, std::pair{1024, 5},
                             std::pair{4096, 8}, std::pair{1031, 1017}}) {
    FilterBitmap b = FilterBitmap::make(w, h);
    for (uint8_t& byte : b.pixels) byte = static_cast<uint8_t>(random());
    for (size_t k = 0; k < std::size(bounds); ++k) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " bounds " << k);
      TailHistograms fast, plain;
      countTails(b.view(), bounds[k], fast);
      countTailsOneByOne(b.view(), bounds[k], plain);
      EXPECT_EQ(fast.low, plain.low);
      EXPECT_EQ(fast.high, plain.high);
      EXPECT_EQ(fast.belowLowFold, plain.belowLowFold);
      EXPECT_EQ(fast.aboveHighFold, plain.aboveHighFold);
    }
  }
  // What the counts mean: pixel (10, 200, 255) with red tail up to 10, green from 200, blue from 256;
  // then with the red tail folded below 11 and green above 199.
  FilterBitmap one = FilterBitmap::make(1, 1);
  one.setPixel(0, 0, colorWord(10, 200, 255));
  TailHistograms tails;
  countTails(one.view(), {{10, 0, 0}, {255, 200, 256}}, tails);
  EXPECT_EQ(tails.low[0][10], 1u);
  EXPECT_EQ(tails.high[1][200], 1u);
  EXPECT_EQ(tails.high[2][255], 0u);
  EXPECT_EQ(tails.low[1][200] + tails.low[2][255] + tails.high[0][10], 0u);
  EXPECT_EQ(tails.belowLowFold, (std::array<uint64_t, 3>{0, 0, 0}));
  TailHistograms folded;
  countTails(one.view(), {{10, 0, 0}, {255, 200, 256}, {11, 0, 0}, {255, 199, 255}}, folded);
  EXPECT_EQ(folded.low[0][10] + folded.high[1][200], 0u);
  EXPECT_EQ(folded.belowLowFold, (std::array<uint64_t, 3>{1, 0, 0}));
  EXPECT_EQ(folded.aboveHighFold, (std::array<uint64_t, 3>{0, 1, 0}));
}

}  // namespace
}  // namespace quilt
