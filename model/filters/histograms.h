// Value histograms of a bitmap's channels, and the auto-level limits found in them.
//
// A limit only depends on the counts of the values below it (or above it, for the upper one), and on a
// photo those lie in thin tails: the quick way counts a sample of the rows to learn where the tails
// end, then counts every pixel's values in the tails exactly and nothing else. A limit found inside
// the counted tail is the one the whole histogram gives; when a tail turns out too short for its limit
// (a picture whose sample misleads), the whole histogram is counted instead. The result is always that
// of the whole histogram.
#pragma once

#include <array>
#include <cstdint>

#include "model/filters/filter_bitmap.h"

namespace quilt {

using Histogram = std::array<uint64_t, 256>;

// Counts of the R, G and B values of every pixel (index 0 red, 1 green, 2 blue).
std::array<Histogram, 3> channelHistograms(const PixelView& pixels);

struct Limits {
  int low = 0;
  int high = 255;
  friend bool operator==(const Limits&, const Limits&) = default;
};

// low: the first value from the bottom where the values so far exceed thresholdPercent of pixelCount;
// high: likewise from the top. pixelCount must not be 0.
Limits findLimits(const Histogram& histogram, uint64_t pixelCount, double thresholdPercent);

// findLimits of each channel's histogram (red, green, blue). The pixels must not be empty.
std::array<Limits, 3> channelLimits(const PixelView& pixels, double thresholdPercent);
// findLimits of one histogram of all three channels' values, the share still taken of the pixel count.
// The pixels must not be empty.
Limits combinedLimits(const PixelView& pixels, double thresholdPercent);

// Per channel, the counts of the values at most lowBound[c] (in low) and at least highBound[c] (in
// high); the other entries stay 0. Counts are added to what the histograms hold. Bounds are held to
// -1..256 (nothing counted at -1 and 256).
struct TailHistograms {
  std::array<Histogram, 3> low{}, high{};
};
void countTails(const PixelView& pixels, const std::array<int, 3>& lowBound,
                const std::array<int, 3>& highBound, TailHistograms& tails);
// The same one pixel at a time on any processor: the reference the fast pass must match.
void countTailsOneByOne(const PixelView& pixels, const std::array<int, 3>& lowBound,
                        const std::array<int, 3>& highBound, TailHistograms& tails);

}  // namespace quilt
