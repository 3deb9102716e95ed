#include "model/filters/histograms.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "model/filters/prefetch.h"
#include "model/filters/table_passes.h"
#include "platform/core/parallel_parts.h"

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
      const __m512i ofChannel = _mm512_maskz_mov_epi8(kPixelByte0 << kChannelBytes[c], counts_);
      alignas(64) uint64_t parts[8];
      _mm512_store_si512(parts, _mm512_sad_epu8(ofChannel, _mm512_setzero_si512()));
      for (uint64_t part : parts) sums[c] += part;
    }
    counts_ = _mm512_setzero_si512();
  }

 private:
  __m512i counts_;
};

// Per byte of a group of 16 pixels, the constants that tell whether its value lies in a tail: the values
// between the tails are a run of `width` values from `first` on, and a byte lies in a tail when its
// distance past the first, taken modulo 256, is at least the width. A channel with no tail at all never
// matches (nor does the unused byte); tails that meet or overlap leave no width. A byte of `lowLanes`
// lies in the low tail when its value is at most `lows`.
struct TailLanes {
  alignas(64) uint8_t firsts[64], widths[64], lows[64];
  uint64_t lanes = 0, lowLanes = 0;
  explicit TailLanes(const TailBounds& b) {
    for (int i = 0; i < 64; ++i) {
      const int c = kByteChannels[i & 3];
      const int width = c < 0 ? 256 : std::max(b.high[c] - b.low[c] - 1, 0);
      firsts[i] = static_cast<uint8_t>(c < 0 ? 0 : (b.low[c] + 1) & 255);
      widths[i] = static_cast<uint8_t>(std::min(width, 255));
      lows[i] = static_cast<uint8_t>(c < 0 ? 0 : std::clamp(b.low[c], 0, 255));
      if (width < 256) lanes |= uint64_t{1} << i;
      if (c >= 0 && b.low[c] >= 0) lowLanes |= uint64_t{1} << i;
    }
  }
  QUILT_WIDE_TARGET __mmask64 match(__m512i v, __m512i first, __m512i width) const {
    return _mm512_mask_cmpge_epu8_mask(lanes, _mm512_sub_epi8(v, first), width);
  }
};

// Every value in a tail as a one-byte code: code = kCodeSpan * (channel + 3 * side) + d, where d is 0
// for a folded value and 1 + its distance from the fold for a value counted by value. The codes of 16
// pixels are packed together and stored in one go, then counted from a buffer in the first-level cache:
// nothing in the pass branches on the values, so a photo's tails cost the same wherever they fall.
// It takes tails that do not overlap (a value then lies in one tail at most) and runs counted by value
// of at most kCodeSpan - 2 values.
constexpr int kCodeSpan = 42;
static_assert(6 * kCodeSpan <= 256);

class TailCodes {
 public:
  static bool fit(const TailBounds& b) {
    for (int c = 0; c < 3; ++c) {
      if (std::max(b.high[c], 0) <= std::min(b.low[c], 255)) return false;
      if (b.low[c] - b.lowFold[c] > kCodeSpan - 2 || b.highFold[c] - b.high[c] > kCodeSpan - 2) return false;
    }
    return true;
  }

  // Per byte, how its code is made with saturating subtractions, which give 0 to folded values:
  // a low value's code is (v - lowSubtrahend) + lowBase, a high one's (highMinuend - v) + highBase.
  // A fold of 0 (of 255) folds nothing, and the base then takes the 1 that the subtraction cannot.
  static uint8_t lowSubtrahend(int fold) { return static_cast<uint8_t>(std::clamp(fold - 1, 0, 255)); }
  static uint8_t lowBase(int channel, int fold) {
    return static_cast<uint8_t>(kCodeSpan * channel + (fold == 0));
  }
  static uint8_t highMinuend(int fold) { return static_cast<uint8_t>(std::clamp(fold + 1, 0, 255)); }
  static uint8_t highBase(int channel, int fold) {
    return static_cast<uint8_t>(kCodeSpan * (channel + 3) + (fold == 255));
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
  // Kept out of the pass's loop, whose constants then stay in registers.
  [[gnu::noinline]] uint8_t* countUpTo(const uint8_t* cursor) {
    const size_t used = static_cast<size_t>(cursor - buffer_.data());
    // The 32-bit counts are emptied long before any can overflow.
    if (counted_ + used > kChunkPixels) emptyCounts();
    counted_ += used;
    // Runs of equal codes are common (a shadow clipped to black gives the same code pixel after pixel):
    // each of twelve neighbouring codes counts into a table of its own (the four ways of the three
    // channels' tables), so that an increment seldom waits for the one before it to be stored.
    constexpr int kTables = 3 * WayCounts::kWays;
    size_t i = 0;
    for (; i + kTables <= used; i += kTables) {
      for (int t = 0; t < kTables; ++t)
        counts_.add(t % WayCounts::kWays, t / WayCounts::kWays, buffer_[i + t]);
    }
    for (; i < used; ++i) counts_.add(0, 0, buffer_[i]);
    return buffer_.data();
  }
  // Adds the counts of the codes before `cursor` and of those counted before to the tails' histograms.
  void emptyInto(const uint8_t* cursor, const TailBounds& b, TailHistograms& tails) {
    countUpTo(cursor);
    emptyCounts();
    for (int code = 0; code < 6 * kCodeSpan; ++code) {
      const uint64_t n = sums_[0][code] + sums_[1][code] + sums_[2][code];
      if (n == 0) continue;
      const int c = code / kCodeSpan % 3, d = code % kCodeSpan;
      const bool low = code < 3 * kCodeSpan;
      if (d == 0) {
        (low ? tails.belowLowFold : tails.aboveHighFold)[c] += n;
      } else if (low) {
        tails.low[c][b.lowFold[c] + d - 1] += n;
      } else {
        tails.high[c][b.highFold[c] + 1 - d] += n;
      }
    }
  }

 private:
  void emptyCounts() {
    counts_.emptyInto(sums_);
    counted_ = 0;
  }

  static constexpr size_t kCapacity = 16384;
  // Room for one more group's codes past the capacity.
  alignas(64) std::array<uint8_t, kCapacity + 64> buffer_;
  WayCounts counts_;  // every table counts codes
  size_t counted_ = 0;
  std::array<Histogram, 3> sums_{};  // the codes' counts are the sum of the three
};

// Sixteen pixels at a time, every group alike: one compare finds the bytes in a tail, one more those in
// the low tail, and four byte operations make their codes.
QUILT_WIDE_TARGET void countTailsByCode(const uint8_t* p, size_t count, const TailBounds& b,
                                        TailHistograms& tails) {
  const TailLanes inTail(b);
  alignas(64) uint8_t lowSubtrahends[64], lowBases[64], highMinuends[64], highBases[64];
  for (int i = 0; i < 64; ++i) {
    const int c = kByteChannels[i & 3];
    lowSubtrahends[i] = TailCodes::lowSubtrahend(c < 0 ? 0 : b.lowFold[c]);
    lowBases[i] = TailCodes::lowBase(std::max(c, 0), c < 0 ? 0 : b.lowFold[c]);
    highMinuends[i] = TailCodes::highMinuend(c < 0 ? 255 : b.highFold[c]);
    highBases[i] = TailCodes::highBase(std::max(c, 0), c < 0 ? 255 : b.highFold[c]);
  }
  const __m512i first = _mm512_load_si512(inTail.firsts), width = _mm512_load_si512(inTail.widths);
  const __m512i low = _mm512_load_si512(inTail.lows);
  const __m512i lowSubtrahend = _mm512_load_si512(lowSubtrahends), lowBase = _mm512_load_si512(lowBases);
  const __m512i highMinuend = _mm512_load_si512(highMinuends), highBase = _mm512_load_si512(highBases);
  const uint8_t* const end = p + 4 * count;
  auto codes = std::make_unique<TailCodes>();
  uint8_t* cursor = codes->begin();
  size_t i = 0;
  for (; count - i >= 16; i += 16, p += 64) {
    prefetchAhead(p, end);
    const __m512i v = _mm512_loadu_si512(p);
    const __mmask64 tailBytes = inTail.match(v, first, width);
    const __mmask64 lowBytes = _mm512_mask_cmple_epu8_mask(inTail.lowLanes, v, low);
    __m512i code = _mm512_add_epi8(_mm512_subs_epu8(highMinuend, v), highBase);
    code = _mm512_mask_add_epi8(code, lowBytes, _mm512_subs_epu8(v, lowSubtrahend), lowBase);
    cursor = TailCodes::add(cursor, tailBytes, code);
    if (cursor >= codes->full()) cursor = codes->countUpTo(cursor);
  }
  codes->emptyInto(cursor, b, tails);
  countTailPixels(p, count - i, b, tails);
}

// Tails that overlap, or runs too long for codes: sixteen pixels at a time, one compare passes over a
// group with nothing in a tail; in the others two byte compares find the values in the tails, two more
// the folded ones among them, which are added up in a register; the others are counted one by one.
QUILT_WIDE_TARGET void countTailsWide(const uint8_t* p, size_t count, const TailBounds& b,
                                      TailHistograms& tails) {
  const TailLanes inTail(b);
  alignas(64) uint8_t highs[64], lowFolds[64], highFolds[64];
  uint64_t highLanes = 0;
  // A fold of 256 folds the whole low tail (and -1 the whole high one).
  uint64_t lowAllFolded = 0, highAllFolded = 0;
  for (int i = 0; i < 64; ++i) {
    const int c = kByteChannels[i & 3];
    const uint64_t lane = uint64_t{1} << i;
    highs[i] = static_cast<uint8_t>(c < 0 ? 255 : std::clamp(b.high[c], 0, 255));
    // A fold of 0 (or 255) folds nothing: the compares below never match it.
    lowFolds[i] = static_cast<uint8_t>(c < 0 ? 0 : std::clamp(b.lowFold[c], 0, 255));
    highFolds[i] = static_cast<uint8_t>(c < 0 ? 255 : std::clamp(b.highFold[c], 0, 255));
    if (c < 0) continue;
    if (b.high[c] <= 255) highLanes |= lane;
    if (b.lowFold[c] > 255) lowAllFolded |= lane;
    if (b.highFold[c] < 0) highAllFolded |= lane;
  }
  const __m512i first = _mm512_load_si512(inTail.firsts), width = _mm512_load_si512(inTail.widths);
  const __m512i lowVector = _mm512_load_si512(inTail.lows), highVector = _mm512_load_si512(highs);
  const __m512i lowFoldVector = _mm512_load_si512(lowFolds), highFoldVector = _mm512_load_si512(highFolds);
  const uint8_t* const end = p + 4 * count;
  WayCounts low, high;
  FoldedCounts belowLowFold, aboveHighFold;
  size_t i = 0;
  while (count - i >= 16) {
    const size_t chunkEnd = i + std::min((count - i) / 16 * 16, kChunkPixels);
    while (i < chunkEnd) {
      const size_t groupsEnd = i + std::min((chunkEnd - i) / 16, FoldedCounts::kMaxGroups) * 16;
      for (; i < groupsEnd; i += 16, p += 64) {
        prefetchAhead(p, end);
        const __m512i v = _mm512_loadu_si512(p);
        if (inTail.match(v, first, width) == 0) continue;
        const __mmask64 lowMatches = _mm512_mask_cmple_epu8_mask(inTail.lowLanes, v, lowVector);
        const __mmask64 highMatches = _mm512_mask_cmpge_epu8_mask(highLanes, v, highVector);
        const __mmask64 belowLow =
            _mm512_mask_cmplt_epu8_mask(lowMatches, v, lowFoldVector) | (lowMatches & lowAllFolded);
        const __mmask64 aboveHigh =
            _mm512_mask_cmpgt_epu8_mask(highMatches, v, highFoldVector) | (highMatches & highAllFolded);
        belowLowFold.add(belowLow);
        aboveHighFold.add(aboveHigh);
        const uint64_t lowByValue = lowMatches & ~belowLow, highByValue = highMatches & ~aboveHigh;
        if ((lowByValue | highByValue) == 0) continue;
        countMatches(lowByValue, p, low);
        countMatches(highByValue, p, high);
      }
      belowLowFold.emptyInto(tails.belowLowFold);
      aboveHighFold.emptyInto(tails.aboveHighFold);
    }
    low.emptyInto(tails.low);
    high.emptyInto(tails.high);
  }
  countTailPixels(p, count - i, b, tails);
}

#endif

// The tail count of `count` pixels from p on one thread, by the quickest way the processor has.
void countTailsOf(const uint8_t* p, size_t count, const TailBounds& bounds, TailHistograms& tails) {
#if defined(__x86_64__)
  static const bool wide = widePassesAvailable() && __builtin_cpu_supports("avx512vbmi2");
  if (wide) {
    const TailBounds held = heldBounds(bounds);
    if (TailCodes::fit(held)) return countTailsByCode(p, count, held, tails);
    return countTailsWide(p, count, held, tails);
  }
#endif
  countTailPixels(p, count, heldBounds(bounds), tails);
}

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
  const size_t count = pixels.pixelCount();
  const size_t parts = core::partsFor(count, kMinPixelsPerPassPart);
  if (parts == 1) return countTailsOf(pixels.pixels, count, bounds, tails);
  // Each part counts into tails of its own, added up after.
  std::vector<TailHistograms> partTails(parts);
  core::runInParts(parts, [&](size_t part) {
    const core::PartRange range = core::partRange(count, parts, part, 16);
    countTailsOf(pixels.pixels + 4 * range.begin, range.end - range.begin, bounds, partTails[part]);
  });
  for (const TailHistograms& counted : partTails) {
    for (size_t c = 0; c < 3; ++c) {
      for (size_t v = 0; v < 256; ++v) {
        tails.low[c][v] += counted.low[c][v];
        tails.high[c][v] += counted.high[c][v];
      }
      tails.belowLowFold[c] += counted.belowLowFold[c];
      tails.aboveHighFold[c] += counted.aboveHighFold[c];
    }
  }
}

void countTailsOneByOne(const PixelView& pixels, const TailBounds& bounds, TailHistograms& tails) {
  countTailPixels(pixels.pixels, pixels.pixelCount(), heldBounds(bounds), tails);
}

}  // namespace quilt
