#include "model/filters/histograms.h"

#include <algorithm>
#include <memory>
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

// Counts of the R, G and B values of runs of pixels, kept in 32-bit counts that are emptied into 64-bit
// sums before they can overflow. One set of counts serves every run, so that a sample's rows do not each
// clear 12 KB of counts and add them up again.
class ValueCounts {
 public:
  // Adds the values of `count` pixels, `step` pixels apart from p on; `sums` takes the counts whenever
  // they could overflow.
  void add(const uint8_t* p, size_t count, size_t step, std::array<Histogram, 3>& sums) {
    constexpr int kWays = WayCounts::kWays;
    const size_t stride = 4 * step;
    for (size_t done = 0; done < count;) {
      if (counted_ == kChunkPixels) emptyInto(sums);
      const size_t chunkEnd = done + std::min(count - done, kChunkPixels - counted_);
      counted_ += chunkEnd - done;
      for (; chunkEnd - done >= kWays; done += kWays) {
        const uint8_t* pixels = p + done * stride;
        for (int way = 0; way < kWays; ++way) {
          for (int c = 0; c < 3; ++c) counts_.add(way, c, pixels[way * stride + kChannelBytes[c]]);
        }
      }
      for (; done < chunkEnd; ++done) {
        for (int c = 0; c < 3; ++c) counts_.add(0, c, p[done * stride + kChannelBytes[c]]);
      }
    }
  }
  void emptyInto(std::array<Histogram, 3>& sums) {
    counts_.emptyInto(sums);
    counted_ = 0;
  }

 private:
  WayCounts counts_;
  size_t counted_ = 0;
};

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
// neighbouring pixels reads fewer cache lines than spreading them along the rows. Pictures of 4
// megapixels and more take every 32nd row (1 in 64), which still samples more pixels than the smallest
// sampled picture does, and costs half as much to read and count.
constexpr int kSampleRowStep = 16;
constexpr size_t kMinSparseSamplePixels = size_t{4} << 20;
constexpr int kSparseSampleRowStep = 32;
constexpr int kSamplePixelStep = 2;
// The counted tails reach a little past the sample's limits: to where the sample holds this many times
// the threshold share, and one value further. Values are counted one by one only from where the sample
// holds the lesser share on (and one value before); those further out only in number.
constexpr double kTailShareMargin = 1.15;
constexpr double kFoldShareMargin = 0.85;
constexpr int kTailValueMargin = 1;

struct Sample {
  std::array<Histogram, 3> histograms{};
  uint64_t pixels = 0;
};

Sample samplePixels(const PixelView& pixels) {
  Sample sample;
  // Pixels 1, 3, 5, ... of rows 8, 24, 40, ... (or 16, 48, 80, ...)
  constexpr int kFirstX = kSamplePixelStep / 2;
  const int perRow =
      pixels.width > kFirstX ? (pixels.width - kFirstX + kSamplePixelStep - 1) / kSamplePixelStep : 0;
  if (perRow == 0) return sample;
  ValueCounts counts;
  const int rowStep = pixels.pixelCount() >= kMinSparseSamplePixels ? kSparseSampleRowStep : kSampleRowStep;
  for (int y = rowStep / 2; y < pixels.height; y += rowStep) {
    const uint8_t* row = pixels.pixels + static_cast<size_t>(y) * pixels.bytesPerRow();
    counts.add(row + 4 * kFirstX, static_cast<size_t>(perRow), kSamplePixelStep, sample.histograms);
    sample.pixels += static_cast<uint64_t>(perRow);
  }
  counts.emptyInto(sample.histograms);
  return sample;
}

// The tails of one histogram as the sample shows them: values up to tail.low and from tail.high on,
// counted by value from fold.low to fold.high.
struct SampledTails {
  Limits tail, fold;
};

SampledTails sampledTails(const Histogram& sample, uint64_t samplePixels, double thresholdPercent) {
  const Limits wider = findLimits(sample, samplePixels, thresholdPercent * kTailShareMargin);
  const Limits narrower = findLimits(sample, samplePixels, thresholdPercent * kFoldShareMargin);
  return {{std::min(wider.low + kTailValueMargin, 255), std::max(wider.high - kTailValueMargin, 0)},
          {std::max(narrower.low - kTailValueMargin, 0), std::min(narrower.high + kTailValueMargin, 255)}};
}

// The limits from exact counts of the tails: `below` values under tails.fold.low, `low` by value from
// there up to tails.tail.low, and likewise for the high tail. None when a limit lies outside the values
// counted one by one.
std::optional<Limits> limitsInTails(const Histogram& low, const Histogram& high, uint64_t below,
                                    uint64_t above, const SampledTails& tails, uint64_t pixelCount,
                                    double thresholdPercent) {
  Limits limits;
  bool lowFound = false, highFound = false;
  if (exceeds(below, pixelCount, thresholdPercent) || exceeds(above, pixelCount, thresholdPercent))
    return std::nullopt;
  uint64_t running = below;
  for (int v = tails.fold.low; v <= tails.tail.low && !lowFound; ++v) {
    running += low[v];
    if (exceeds(running, pixelCount, thresholdPercent)) limits.low = v, lowFound = true;
  }
  running = above;
  for (int v = tails.fold.high; v >= tails.tail.high && !highFound; --v) {
    running += high[v];
    if (exceeds(running, pixelCount, thresholdPercent)) limits.high = v, highFound = true;
  }
  if (!lowFound || !highFound) return std::nullopt;
  return limits;
}

// Bounds held to their ranges (see TailBounds).
TailBounds heldBounds(const TailBounds& bounds) {
  TailBounds held;
  for (int c = 0; c < 3; ++c) {
    held.low[c] = std::clamp(bounds.low[c], -1, 256);
    held.high[c] = std::clamp(bounds.high[c], -1, 256);
    held.lowFold[c] = std::clamp(bounds.lowFold[c], 0, 256);
    held.highFold[c] = std::clamp(bounds.highFold[c], -1, 255);
  }
  return held;
}

void countTailPixels(const uint8_t* p, size_t count, const TailBounds& b, TailHistograms& tails) {
  for (const uint8_t* const end = p + 4 * count; p != end; p += 4) {
    for (int c = 0; c < 3; ++c) {
      const int v = p[kChannelBytes[c]];
      if (v <= b.low[c]) {
        if (v < b.lowFold[c]) {
          ++tails.belowLowFold[c];
        } else {
          ++tails.low[c][v];
        }
      }
      if (v >= b.high[c]) {
        if (v > b.highFold[c]) {
          ++tails.aboveHighFold[c];
        } else {
          ++tails.high[c][v];
        }
      }
    }
  }
}

#if defined(__x86_64__)

#define QUILT_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt")))

// Counts the bytes of `matches` (bit i: byte i from p) by channel: each of the four pixels of a group
// counts into its own way, as in ValueCounts.
inline void countMatches(uint64_t matches, const uint8_t* p, WayCounts& counts) {
  for (; matches != 0; matches &= matches - 1) {
    const int i = __builtin_ctzll(matches);
    counts.add((i >> 2) & 3, kByteChannels[i & 3], p[i]);
  }
}

// Per-byte counts of the folded values, one byte per pixel byte, in a register: at most one is added
// per group of 16 pixels, so they are emptied into 64-bit sums by channel every 255 groups.
class FoldedCounts {
 public:
  static constexpr size_t kMaxGroups = 255;
  QUILT_WIDE_TARGET FoldedCounts() : counts_(_mm512_setzero_si512()) {}
  QUILT_WIDE_TARGET void add(__mmask64 bytes) {
    counts_ = _mm512_mask_sub_epi8(counts_, bytes, counts_, _mm512_set1_epi8(-1));
  }
  QUILT_WIDE_TARGET void emptyInto(std::array<uint64_t, 3>& sums) {
    for (int c = 0; c < 3; ++c) {
      // Sums of eight bytes each (the other channels' bytes masked out), added up.
      const __m512i ofChannel = _mm512_maskz_mov_epi8(kChannelLanes << kChannelBytes[c], counts_);
      alignas(64) uint64_t parts[8];
      _mm512_store_si512(parts, _mm512_sad_epu8(ofChannel, _mm512_setzero_si512()));
      for (uint64_t part : parts) sums[c] += part;
    }
    counts_ = _mm512_setzero_si512();
  }

 private:
  static constexpr uint64_t kChannelLanes = 0x1111111111111111ull;
  __m512i counts_;
};

// The values counted by value as one-byte codes, when every run of them is at most kCodeSpan values
// long: code = kCodeSpan * (channel + 3 * side) + distance from the run's outer end (the fold). Codes
// of 16 pixels are packed together and stored in one go, then counted from a buffer in the first-level
// cache: no branch per pixel, however the values fall.
constexpr int kCodeSpan = 42;
static_assert(6 * kCodeSpan <= 256);

class CodedValues {
 public:
  static bool fit(const TailBounds& b) {
    for (int c = 0; c < 3; ++c) {
      if (b.low[c] - b.lowFold[c] >= kCodeSpan || b.highFold[c] - b.high[c] >= kCodeSpan) return false;
    }
    return true;
  }
  // Per byte, what turns a low value (added) or a high value (subtracted from) into its code.
  static uint8_t lowOffset(int channel, const TailBounds& b) {
    return static_cast<uint8_t>(kCodeSpan * channel - b.lowFold[channel]);
  }
  static uint8_t highOffset(int channel, const TailBounds& b) {
    return static_cast<uint8_t>(kCodeSpan * (channel + 3) + b.highFold[channel]);
  }

  // The codes are written from begin() on, by a cursor the counting loop keeps in a register (kept in
  // the object, every store would wait for the one before it to land); once the cursor passes full(),
  // countUpTo() counts what lies before it and gives begin() back.
  uint8_t* begin() { return buffer_.data(); }
  const uint8_t* full() const { return buffer_.data() + kCapacity; }
  QUILT_WIDE_TARGET static uint8_t* add(uint8_t* cursor, __mmask64 bytes, __m512i codes) {
    _mm512_storeu_si512(cursor, _mm512_maskz_compress_epi8(bytes, codes));
    return cursor + __builtin_popcountll(bytes);
  }
  uint8_t* countUpTo(const uint8_t* cursor) {
    const size_t used = static_cast<size_t>(cursor - buffer_.data());
    size_t i = 0;
    for (; i + 4 <= used; i += 4) {
      for (int way = 0; way < 4; ++way) counts_.add(way, 0, buffer_[i + way]);
    }
    for (; i < used; ++i) counts_.add(0, 0, buffer_[i]);
    return buffer_.data();
  }
  // Adds the counts of the codes before `cursor` and of those counted before to the tails' histograms.
  void emptyInto(const uint8_t* cursor, const TailBounds& b, TailHistograms& tails) {
    countUpTo(cursor);
    std::array<Histogram, 3> sums{};
    counts_.emptyInto(sums);
    for (int code = 0; code < 6 * kCodeSpan; ++code) {
      const uint64_t n = sums[0][code];
      if (n == 0) continue;
      const int c = code / kCodeSpan % 3, distance = code % kCodeSpan;
      if (code < 3 * kCodeSpan) {
        tails.low[c][b.lowFold[c] + distance] += n;
      } else {
        tails.high[c][b.highFold[c] - distance] += n;
      }
    }
  }

 private:
  static constexpr size_t kCapacity = 16384;
  // Room for one more group's codes past the capacity.
  alignas(64) std::array<uint8_t, kCapacity + 64> buffer_;
  WayCounts counts_;  // channel 0: the codes
};

// Sixteen pixels at a time: one compare passes over a group with nothing in a tail; in the others two
// byte compares find the values in the tails, two more the folded ones among them, which are added up
// in a register; the others are counted by code (kCoded) or one by one.
template <bool kCoded>
QUILT_WIDE_TARGET void countTailsWide(const uint8_t* p, size_t count, const TailBounds& b,
                                      TailHistograms& tails) {
  // Each byte's bounds, and the bytes that can match at all (the unused byte and a channel whose tail
  // is empty never do).
  //
  // The values between the tails, as a run of `widths` values from `firsts` on: a byte lies in a tail
  // when its distance past the first, taken modulo 256, is at least the width. One compare finds the
  // groups with nothing in a tail, most groups of a photo, which need nothing else. A channel with no
  // tail at all never matches; tails that meet or overlap leave no width.
  alignas(64) uint8_t lows[64], highs[64], lowFolds[64], highFolds[64], lowOffsets[64], highOffsets[64];
  alignas(64) uint8_t firsts[64], widths[64];
  uint64_t lowLanes = 0, highLanes = 0, tailLanes = 0;
  // A fold of 256 folds the whole low tail (and -1 the whole high one).
  uint64_t lowAllFolded = 0, highAllFolded = 0;
  for (int i = 0; i < 64; ++i) {
    const int c = kByteChannels[i & 3];
    const uint64_t lane = uint64_t{1} << i;
    lowOffsets[i] = c < 0 ? 0 : CodedValues::lowOffset(c, b);
    highOffsets[i] = c < 0 ? 0 : CodedValues::highOffset(c, b);
    lows[i] = static_cast<uint8_t>(c < 0 ? 0 : std::clamp(b.low[c], 0, 255));
    highs[i] = static_cast<uint8_t>(c < 0 ? 255 : std::clamp(b.high[c], 0, 255));
    // A fold of 0 (or 255) folds nothing: the compares below never match it.
    lowFolds[i] = static_cast<uint8_t>(c < 0 ? 0 : std::clamp(b.lowFold[c], 0, 255));
    highFolds[i] = static_cast<uint8_t>(c < 0 ? 255 : std::clamp(b.highFold[c], 0, 255));
    const int width = c < 0 ? 256 : std::max(b.high[c] - b.low[c] - 1, 0);
    firsts[i] = static_cast<uint8_t>(c < 0 ? 0 : (b.low[c] + 1) & 255);
    widths[i] = static_cast<uint8_t>(std::min(width, 255));
    if (c < 0) continue;
    if (b.low[c] >= 0) lowLanes |= lane;
    if (b.high[c] <= 255) highLanes |= lane;
    if (width < 256) tailLanes |= lane;
    if (b.lowFold[c] > 255) lowAllFolded |= lane;
    if (b.highFold[c] < 0) highAllFolded |= lane;
  }
  const __m512i lowVector = _mm512_load_si512(lows), highVector = _mm512_load_si512(highs);
  const __m512i lowFoldVector = _mm512_load_si512(lowFolds), highFoldVector = _mm512_load_si512(highFolds);
  const __m512i lowOffset = _mm512_load_si512(lowOffsets), highOffset = _mm512_load_si512(highOffsets);
  const __m512i firstVector = _mm512_load_si512(firsts), widthVector = _mm512_load_si512(widths);
  const uint8_t* const end = p + 4 * count;
  WayCounts low, high;
  FoldedCounts belowLowFold, aboveHighFold;
  std::unique_ptr<CodedValues> coded;
  uint8_t* cursor = nullptr;
  if constexpr (kCoded) {
    coded = std::make_unique<CodedValues>();
    cursor = coded->begin();
  }
  size_t i = 0;
  while (count - i >= 16) {
    const size_t chunkEnd = i + std::min((count - i) / 16 * 16, kChunkPixels);
    while (i < chunkEnd) {
      const size_t groupsEnd = i + std::min((chunkEnd - i) / 16, FoldedCounts::kMaxGroups) * 16;
      for (; i < groupsEnd; i += 16, p += 64) {
        prefetchAhead(p, end);
        const __m512i v = _mm512_loadu_si512(p);
        if (_mm512_mask_cmpge_epu8_mask(tailLanes, _mm512_sub_epi8(v, firstVector), widthVector) == 0)
          continue;
        const __mmask64 lowMatches = _mm512_mask_cmple_epu8_mask(lowLanes, v, lowVector);
        const __mmask64 highMatches = _mm512_mask_cmpge_epu8_mask(highLanes, v, highVector);
        const __mmask64 belowLow =
            _mm512_mask_cmplt_epu8_mask(lowMatches, v, lowFoldVector) | (lowMatches & lowAllFolded);
        const __mmask64 aboveHigh =
            _mm512_mask_cmpgt_epu8_mask(highMatches, v, highFoldVector) | (highMatches & highAllFolded);
        belowLowFold.add(belowLow);
        aboveHighFold.add(aboveHigh);
        const uint64_t lowByValue = lowMatches & ~belowLow, highByValue = highMatches & ~aboveHigh;
        if constexpr (kCoded) {
          const __m512i codes = _mm512_mask_blend_epi8(lowByValue, _mm512_sub_epi8(highOffset, v),
                                                       _mm512_add_epi8(v, lowOffset));
          cursor = CodedValues::add(cursor, lowByValue | highByValue, codes);
          if (cursor >= coded->full()) cursor = coded->countUpTo(cursor);
        } else {
          if ((lowByValue | highByValue) == 0) continue;
          countMatches(lowByValue, p, low);
          countMatches(highByValue, p, high);
        }
      }
      belowLowFold.emptyInto(tails.belowLowFold);
      aboveHighFold.emptyInto(tails.aboveHighFold);
    }
    low.emptyInto(tails.low);
    high.emptyInto(tails.high);
  }
  if constexpr (kCoded) coded->emptyInto(cursor, b, tails);
  countTailPixels(p, count - i, b, tails);
}

#endif

}  // namespace

std::array<Histogram, 3> channelHistograms(const PixelView& pixels) {
  std::array<Histogram, 3> sums{};
  ValueCounts counts;
  counts.add(pixels.pixels, pixels.pixelCount(), 1, sums);
  counts.emptyInto(sums);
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
  std::array<SampledTails, 3> sampled;
  TailBounds bounds;
  for (int c = 0; c < 3; ++c) {
    sampled[c] = sampledTails(sample.histograms[c], sample.pixels, thresholdPercent);
    // Tails that meet would cover the whole picture: nothing to save.
    if (sampled[c].tail.low >= sampled[c].tail.high) return whole();
    bounds.low[c] = sampled[c].tail.low;
    bounds.high[c] = sampled[c].tail.high;
    bounds.lowFold[c] = sampled[c].fold.low;
    bounds.highFold[c] = sampled[c].fold.high;
  }
  TailHistograms tails;
  countTails(pixels, bounds, tails);
  std::array<Limits, 3> limits;
  for (int c = 0; c < 3; ++c) {
    const auto found = limitsInTails(tails.low[c], tails.high[c], tails.belowLowFold[c],
                                     tails.aboveHighFold[c], sampled[c], pixelCount, thresholdPercent);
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
  const SampledTails sampled = sampledTails(summed(sample.histograms), sample.pixels, thresholdPercent);
  if (sampled.tail.low >= sampled.tail.high) return whole();
  TailBounds bounds;
  bounds.low.fill(sampled.tail.low);
  bounds.high.fill(sampled.tail.high);
  bounds.lowFold.fill(sampled.fold.low);
  bounds.highFold.fill(sampled.fold.high);
  TailHistograms tails;
  countTails(pixels, bounds, tails);
  auto total = [](const std::array<uint64_t, 3>& counts) { return counts[0] + counts[1] + counts[2]; };
  const auto found = limitsInTails(summed(tails.low), summed(tails.high), total(tails.belowLowFold),
                                   total(tails.aboveHighFold), sampled, pixelCount, thresholdPercent);
  return found ? *found : whole();
}

void countTails(const PixelView& pixels, const TailBounds& bounds, TailHistograms& tails) {
#if defined(__x86_64__)
  static const bool wide = widePassesAvailable() && __builtin_cpu_supports("avx512vbmi2");
  if (wide) {
    const TailBounds held = heldBounds(bounds);
    if (CodedValues::fit(held)) return countTailsWide<true>(pixels.pixels, pixels.pixelCount(), held, tails);
    return countTailsWide<false>(pixels.pixels, pixels.pixelCount(), held, tails);
  }
#endif
  countTailsOneByOne(pixels, bounds, tails);
}

void countTailsOneByOne(const PixelView& pixels, const TailBounds& bounds, TailHistograms& tails) {
  countTailPixels(pixels.pixels, pixels.pixelCount(), heldBounds(bounds), tails);
}

}  // namespace quilt
