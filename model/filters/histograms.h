// Value histograms of a bitmap's channels, and the auto-level limits found in them.
//
// A limit only depends on the counts of the values below it (or above it, for the upper one), and on a
// photo those lie in thin tails: the quick way counts a sample of the rows to learn where the tails
// end and where about the limits lie, then counts every pixel's values in the tails exactly and nothing
// else: by value near the limits, only in number further out. A limit found between the two is the one
// the whole histogram gives; when it lies outside (a picture whose sample misleads), the whole histogram
// is counted instead. The result is always that of the whole histogram.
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

// Which values of each channel a tail count takes: those up to `low` (the low tail) and from `high` on
// (the high tail). Values in a tail below `lowFold` (above `highFold`) are counted only in number, not
// by value: far from a limit, only their number matters. Bounds are held to -1..256 (nothing counted at
// -1 and 256), folds to 0..256 and -1..255.
struct TailBounds {
  std::array<int, 3> low{-1, -1, -1};
  std::array<int, 3> high{256, 256, 256};
  std::array<int, 3> lowFold{0, 0, 0};
  std::array<int, 3> highFold{255, 255, 255};
};
// Per channel, the counts of the tail values by value (in low and high; the other entries stay 0) and
// of the folded ones (in belowLowFold and aboveHighFold). Counts are added to what the tails hold.
struct TailHistograms {
  std::array<Histogram, 3> low{}, high{};
  std::array<uint64_t, 3> belowLowFold{}, aboveHighFold{};
};
// A picture as large as a photo is counted in parts at once, each part into tails of its own.
void countTails(const PixelView& pixels, const TailBounds& bounds, TailHistograms& tails);
// The same one pixel at a time on any processor: the reference the fast pass must match.
void countTailsOneByOne(const PixelView& pixels, const TailBounds& bounds, TailHistograms& tails);

}  // namespace quilt
