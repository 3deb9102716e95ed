#include "model/filters/histograms.h"

#include <algorithm>
#include <optional>

#include "model/filters/prefetch.h"
#include "model/filters/table_passes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quilt {

namespace {

// Channel index (0 red, 1 green, 2 blue) to pixel byte, and pixel byte to channel index (-1: unused).
constexpr int kChannelBytes[3] = {kRedByte, kGreenByte, kBlueByte};
constexpr std::array<int, 4> byteChannels() {
  std::array<int, 4> channels{-1, -1, -1, -1};
  for (int c = 0; c < 3; ++c) channels[kChannelBytes[c]] = c;
  return channels;
}
constexpr std::array<int, 4> kByteChannels = byteChannels();

// The 32-bit partial counts below are emptied into 64-bit sums at least this often.
constexpr size_t kChunkPixels = size_t{1} << 30;

// Counts per way, channel and value. Photos have runs of equal neighbours, and an increment that has to
// wait for the one before it to be stored stalls the count: each of four neighbouring pixels therefore
// counts into tables of its own, summed at the end. 12 KB, which stays in the first-level cache.
class WayCounts {
 public:
  static constexpr int kWays = 4;
  void add(int way, int channel, int value) { ++counts_[way][channel][value]; }
  // Adds the counts to `sums` and starts again from 0.
  void emptyInto(std::array<Histogram, 3>& sums) {
    for (const auto& way : counts_) {
      for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) sums[c][v] += way[c][v];
      }
    }
    counts_ = {};
  }

 private:
  std::array<std::array<std::array<uint32_t, 256>, 3>, kWays> counts_{};
};

// Adds the counts of the R, G and B values of `count` pixels, `step` pixels apart from p on, to `sums`.
void countValues(const uint8_t* p, size_t count, size_t step, std::array<Histogram, 3>& sums) {
  constexpr int kWays = WayCounts::kWays;
  const size_t stride = 4 * step;
  WayCounts counts;
  for (size_t done = 0; done < count;) {
    const size_t chunkEnd = done + std::min(count - done, kChunkPixels);
    for (; chunkEnd - done >= kWays; done += kWays) {
      const uint8_t* pixels = p + done * stride;
      for (int way = 0; way < kWays; ++way) {
        for (int c = 0; c < 3; ++c) counts.add(way, c, pixels[way * stride + kChannelBytes[c]]);
      }
    }
    for (; done < chunkEnd; ++done) {
      for (int c = 0; c < 3; ++c) counts.add(0, c, p[done * stride + kChannelBytes[c]]);
    }
    counts.emptyInto(sums);
  }
}

// The running-share test of the auto levels: share of values so far, in percent, above the threshold.
bool exceeds(uint64_t runningCount, uint64_t pixelCount, double thresholdPercent) {
  const float share = static_cast<float>(runningCount) / static_cast<float>(pixelCount);
  return static_cast<double>(share) * 100.0 > thresholdPercent;
}

Histogram summed(const std::array<Histogram, 3>& channels) {
  Histogram sum;
  for (int v = 0; v < 256; ++v) sum[v] = channels[0][v] + channels[1][v] + channels[2][v];
  return sum;
}

// Smaller pictures are counted whole: that is quick, and a sample of them would be small.
constexpr size_t kMinSampledPixels = size_t{1} << 20;
// The sample: every other pixel of every 16th row (1 in 32), spread evenly over the picture; taking
// neighbouring pixels reads fewer cache lines than spreading them along the rows.
constexpr int kSampleRowStep = 16;
constexpr int kSamplePixelStep = 2;
// The counted tails reach a little past the sample's limits: to where the sample holds this many times
// the threshold share, and one value further.
constexpr double kTailShareMargin = 1.15;
constexpr int kTailValueMargin = 1;

struct Sample {
  std::array<Histogram, 3> histograms{};
  uint64_t pixels = 0;
};

Sample samplePixels(const PixelView& pixels) {
  Sample sample;
  // Pixels 1, 3, 5, ... of rows 8, 24, 40, ...
  constexpr int kFirstX = kSamplePixelStep / 2;
  const int perRow =
      pixels.width > kFirstX ? (pixels.width - kFirstX + kSamplePixelStep - 1) / kSamplePixelStep : 0;
  if (perRow == 0) return sample;
  for (int y = kSampleRowStep / 2; y < pixels.height; y += kSampleRowStep) {
    const uint8_t* row = pixels.pixels + static_cast<size_t>(y) * pixels.bytesPerRow();
    countValues(row + 4 * kFirstX, static_cast<size_t>(perRow), kSamplePixelStep, sample.histograms);
    sample.pixels += static_cast<uint64_t>(perRow);
  }
  return sample;
}

// Where the counted tails of one histogram end: values up to `low` and from `high` on.
Limits tailBounds(const Histogram& sample, uint64_t samplePixels, double thresholdPercent) {
  const Limits wider = findLimits(sample, samplePixels, thresholdPercent * kTailShareMargin);
  return {std::min(wider.low + kTailValueMargin, 255), std::max(wider.high - kTailValueMargin, 0)};
}

// The limits from exact counts of the values up to bounds.low and from bounds.high on; none when a
// limit lies beyond its tail.
std::optional<Limits> limitsInTails(const Histogram& low, const Histogram& high, Limits bounds,
                                    uint64_t pixelCount, double thresholdPercent) {
  Limits limits;
  bool lowFound = false, highFound = false;
  uint64_t running = 0;
  for (int v = 0; v <= bounds.low && !lowFound; ++v) {
    running += low[v];
    if (exceeds(running, pixelCount, thresholdPercent)) limits.low = v, lowFound = true;
  }
  running = 0;
  for (int v = 255; v >= bounds.high && !highFound; --v) {
    running += high[v];
    if (exceeds(running, pixelCount, thresholdPercent)) limits.high = v, highFound = true;
  }
  if (!lowFound || !highFound) return std::nullopt;
  return limits;
}

void countTailPixels(const uint8_t* p, size_t count, const std::array<int, 3>& lowBound,
                     const std::array<int, 3>& highBound, TailHistograms& tails) {
  for (const uint8_t* const end = p + 4 * count; p != end; p += 4) {
    for (int c = 0; c < 3; ++c) {
      const int v = p[kChannelBytes[c]];
      if (v <= lowBound[c]) ++tails.low[c][v];
      if (v >= highBound[c]) ++tails.high[c][v];
    }
  }
}

#if defined(__x86_64__)

#define QUILT_WIDE_TARGET __attribute__((target("avx512f,avx512bw")))

// Counts the bytes of `matches` (bit i: byte i from p) by channel: each of the four pixels of a group
// counts into its own way, as in countValues.
inline void countMatches(uint64_t matches, const uint8_t* p, WayCounts& counts) {
  for (; matches != 0; matches &= matches - 1) {
    const int i = __builtin_ctzll(matches);
    counts.add((i >> 2) & 3, kByteChannels[i & 3], p[i]);
  }
}

// Sixteen pixels at a time: two byte compares find the values in the tails, and only those are counted.
QUILT_WIDE_TARGET void countTailsWide(const uint8_t* p, size_t count, const std::array<int, 3>& lowBound,
                                      const std::array<int, 3>& highBound, TailHistograms& tails) {
  // Each byte's bound, and the bytes that can match at all (the unused byte and a channel whose tail
  // is empty never do).
  alignas(64) uint8_t lows[64], highs[64];
  uint64_t lowLanes = 0, highLanes = 0;
  for (int i = 0; i < 64; ++i) {
    const int c = kByteChannels[i & 3];
    lows[i] = static_cast<uint8_t>(c < 0 ? 0 : std::clamp(lowBound[c], 0, 255));
    highs[i] = static_cast<uint8_t>(c < 0 ? 255 : std::clamp(highBound[c], 0, 255));
    if (c >= 0 && lowBound[c] >= 0) lowLanes |= uint64_t{1} << i;
    if (c >= 0 && highBound[c] <= 255) highLanes |= uint64_t{1} << i;
  }
  const __m512i lowVector = _mm512_load_si512(lows), highVector = _mm512_load_si512(highs);
  const uint8_t* const end = p + 4 * count;
  WayCounts low, high;
  size_t i = 0;
  while (count - i >= 16) {
    const size_t chunkEnd = i + std::min((count - i) / 16 * 16, kChunkPixels);
    for (; i < chunkEnd; i += 16, p += 64) {
      prefetchAhead(p, end);
      const __m512i v = _mm512_loadu_si512(p);
      const uint64_t lowMatches = _mm512_mask_cmple_epu8_mask(lowLanes, v, lowVector);
      const uint64_t highMatches = _mm512_mask_cmpge_epu8_mask(highLanes, v, highVector);
      if ((lowMatches | highMatches) == 0) continue;
      countMatches(lowMatches, p, low);
      countMatches(highMatches, p, high);
    }
    low.emptyInto(tails.low);
    high.emptyInto(tails.high);
  }
  countTailPixels(p, count - i, lowBound, highBound, tails);
}

#endif

std::array<int, 3> heldBounds(const std::array<int, 3>& bounds) {
  std::array<int, 3> held;
  for (int c = 0; c < 3; ++c) held[c] = std::clamp(bounds[c], -1, 256);
  return held;
}

}  // namespace

std::array<Histogram, 3> channelHistograms(const PixelView& pixels) {
  std::array<Histogram, 3> sums{};
  countValues(pixels.pixels, pixels.pixelCount(), 1, sums);
  return sums;
}

Limits findLimits(const Histogram& histogram, uint64_t pixelCount, double thresholdPercent) {
  Limits limits;
  uint64_t running = 0;
  for (int v = 0; v < 256; ++v) {
    running += histogram[v];
    if (exceeds(running, pixelCount, thresholdPercent)) {
      limits.low = v;
      break;
    }
  }
  running = 0;
  for (int v = 255; v >= 0; --v) {
    running += histogram[v];
    if (exceeds(running, pixelCount, thresholdPercent)) {
      limits.high = v;
      break;
    }
  }
  return limits;
}

std::array<Limits, 3> channelLimits(const PixelView& pixels, double thresholdPercent) {
  const uint64_t pixelCount = pixels.pixelCount();
  auto whole = [&] {
    const std::array<Histogram, 3> histograms = channelHistograms(pixels);
    std::array<Limits, 3> limits;
    for (int c = 0; c < 3; ++c) limits[c] = findLimits(histograms[c], pixelCount, thresholdPercent);
    return limits;
  };
  if (pixelCount < kMinSampledPixels) return whole();
  const Sample sample = samplePixels(pixels);
  if (sample.pixels == 0) return whole();
  std::array<Limits, 3> bounds;
  std::array<int, 3> lowBound, highBound;
  for (int c = 0; c < 3; ++c) {
    bounds[c] = tailBounds(sample.histograms[c], sample.pixels, thresholdPercent);
    // Tails that meet would cover the whole picture: nothing to save.
    if (bounds[c].low >= bounds[c].high) return whole();
    lowBound[c] = bounds[c].low;
    highBound[c] = bounds[c].high;
  }
  TailHistograms tails;
  countTails(pixels, lowBound, highBound, tails);
  std::array<Limits, 3> limits;
  for (int c = 0; c < 3; ++c) {
    const auto found = limitsInTails(tails.low[c], tails.high[c], bounds[c], pixelCount, thresholdPercent);
    if (!found) return whole();
    limits[c] = *found;
  }
  return limits;
}

Limits combinedLimits(const PixelView& pixels, double thresholdPercent) {
  const uint64_t pixelCount = pixels.pixelCount();
  auto whole = [&] { return findLimits(summed(channelHistograms(pixels)), pixelCount, thresholdPercent); };
  if (pixelCount < kMinSampledPixels) return whole();
  const Sample sample = samplePixels(pixels);
  if (sample.pixels == 0) return whole();
  const Limits bounds = tailBounds(summed(sample.histograms), sample.pixels, thresholdPercent);
  if (bounds.low >= bounds.high) return whole();
  TailHistograms tails;
  countTails(pixels, {bounds.low, bounds.low, bounds.low}, {bounds.high, bounds.high, bounds.high}, tails);
  const auto found =
      limitsInTails(summed(tails.low), summed(tails.high), bounds, pixelCount, thresholdPercent);
  return found ? *found : whole();
}

void countTails(const PixelView& pixels, const std::array<int, 3>& lowBound,
                const std::array<int, 3>& highBound, TailHistograms& tails) {
#if defined(__x86_64__)
  if (widePassesAvailable()) {
    return countTailsWide(pixels.pixels, pixels.pixelCount(), heldBounds(lowBound), heldBounds(highBound),
                          tails);
  }
#endif
  countTailsOneByOne(pixels, lowBound, highBound, tails);
}

void countTailsOneByOne(const PixelView& pixels, const std::array<int, 3>& lowBound,
                        const std::array<int, 3>& highBound, TailHistograms& tails) {
  countTailPixels(pixels.pixels, pixels.pixelCount(), heldBounds(lowBound), heldBounds(highBound), tails);
}

}  // namespace quilt
