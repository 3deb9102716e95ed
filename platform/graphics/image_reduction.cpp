#include "platform/graphics/image_reduction.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/graphics/pixel_formats.h"

namespace gfx {

namespace {

constexpr int kWeightBits = 14;
constexpr uint32_t kWholeWeight = 1u << kWeightBits;
constexpr int kBlockRows = 128;  // 512 bytes of each output row at a time
// Sums across a row carry 14 fractional bits; 8 are kept, at most 255 * 256, so that the sums down a
// column stay within 32 bits.
constexpr int kAcrossShift = kWeightBits - 8;

}  // namespace

BoxTaps::BoxTaps(int sourceLength, int reducedLength) {
  // In units of 1 / (sourceLength * reducedLength): source pixel i spans [i * R, (i + 1) * R) and output
  // pixel o spans [o * S, (o + 1) * S), so every overlap is a whole number and all of them add up to S.
  // Each weight is the difference of the rounded running totals, so the weights of an output pixel add
  // up to exactly 1 however many there are.
  const int64_t S = sourceLength, R = reducedLength;
  first.resize(static_cast<size_t>(R));
  count.resize(static_cast<size_t>(R));
  for (int64_t o = 0; o < R; ++o) {
    first[o] = static_cast<int>(o * S / R);
    count[o] = static_cast<int>(((o + 1) * S - 1) / R - first[o] + 1);
    slots = std::max(slots, count[o] + count[o] % 2);
  }
  weights.assign(static_cast<size_t>(R * slots), 0);
  for (int64_t o = 0; o < R; ++o) {
    const int64_t begin = o * S, end = (o + 1) * S;
    int64_t covered = 0, given = 0;
    for (int64_t i = first[o]; i < first[o] + count[o]; ++i) {
      covered += std::min((i + 1) * R, end) - std::max(i * R, begin);
      const int64_t total = (covered * kWholeWeight + S / 2) / S;
      weights[static_cast<size_t>(o * slots + i - first[o])] = static_cast<uint16_t>(total - given);
      given = total;
    }
  }
}

BoxReducer::BoxReducer(int sourceWidth, int sourceHeight, int reducedWidth, int reducedHeight,
                       Orientation orientation, uint8_t* out, int outStride)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      reducedWidth_(reducedWidth),
      reducedHeight_(reducedHeight),
      orientation_(orientation),
      out_(out),
      outStride_(outStride),
      across_(sourceWidth, reducedWidth),
      down_(sourceHeight, reducedHeight),
      reducedAcross_(static_cast<size_t>(reducedWidth) * 4),
      current_(static_cast<size_t>(reducedWidth) * 4),
      next_(static_cast<size_t>(reducedWidth) * 4),
      finished_(static_cast<size_t>(reducedWidth) * 4),
      block_(swapsWidthAndHeight(orientation) ? static_cast<size_t>(reducedWidth) * 4 * kBlockRows : 0) {}

BoxReducer::BoxReducer(int sourceWidth, int sourceHeight, int reducedWidth, int reducedHeight, RowTaker take)
    : BoxReducer(sourceWidth, sourceHeight, reducedWidth, reducedHeight, Orientation::Up, nullptr, 0) {
  take_ = std::move(take);
}

namespace {

#if defined(__SSE2__)
// Reduces output pixels from x on, two source pixels per step with their four channels side by side,
// up to the first whose slots would reach past the row; returns where it stopped. kPairs > 0 fixes the
// number of pairs, so that the common small reductions run without an inner loop.
template <int kPairs>
int reduceAcrossInPairs(const BoxTaps& taps, const uint8_t* row, int sourceWidth, int x, uint16_t* out) {
  const int pairs = kPairs ? kPairs : taps.slots / 2;
  const int reducedWidth = static_cast<int>(taps.first.size());
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(1 << (kAcrossShift - 1));
  const __m128i offset = _mm_set1_epi32(32768), bias = _mm_set1_epi16(static_cast<int16_t>(0x8000));
  for (; x < reducedWidth && taps.first[x] + 2 * pairs <= sourceWidth; ++x) {
    const uint8_t* p = row + static_cast<size_t>(taps.first[x]) * 4;
    const uint16_t* w = taps.weights.data() + static_cast<size_t>(x) * taps.slots;
    __m128i sums = zero;
    for (int k = 0; k < pairs; ++k, p += 8, w += 2) {
      __m128i two = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
      two = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));  // b0 b1 g0 g1 r0 r1 a0 a1
      sums = _mm_add_epi32(sums, _mm_madd_epi16(two, _mm_set1_epi32(w[0] | (w[1] << 16))));
    }
    // Shifted down and packed to 16 bits; the offset by 32768 keeps the signed packing from saturating.
    sums = _mm_sub_epi32(_mm_srai_epi32(_mm_add_epi32(sums, half), kAcrossShift), offset);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x),
                     _mm_add_epi16(_mm_packs_epi32(sums, sums), bias));
  }
  return x;
}
#endif

}  // namespace

void BoxReducer::reduceAcross(const uint8_t* row) {
  uint16_t* out = reducedAcross_.data();
  int x = 0;
#if defined(__SSE2__)
  x = across_.slots == 2   ? reduceAcrossInPairs<1>(across_, row, sourceWidth_, x, out)
      : across_.slots == 4 ? reduceAcrossInPairs<2>(across_, row, sourceWidth_, x, out)
                           : reduceAcrossInPairs<0>(across_, row, sourceWidth_, x, out);
#endif
  for (; x < reducedWidth_; ++x) {
    const uint8_t* p = row + static_cast<size_t>(across_.first[x]) * 4;
    const uint16_t* w = across_.weights.data() + static_cast<size_t>(x) * across_.slots;
    uint32_t sums[4] = {0, 0, 0, 0};
    for (int k = 0; k < across_.count[x]; ++k, p += 4)
      for (int c = 0; c < 4; ++c) sums[c] += w[k] * uint32_t{p[c]};
    for (int c = 0; c < 4; ++c)
      out[4 * x + c] = static_cast<uint16_t>((sums[c] + (1u << (kAcrossShift - 1))) >> kAcrossShift);
  }
}

void BoxReducer::place(const uint8_t* row) {
  const UprightPlacement p = uprightPlacement(orientation_, reducedWidth_, reducedHeight_);
  const size_t rowBytes = static_cast<size_t>(reducedWidth_) * 4;
  const int y = placedRows_++;
  if (take_) {
    take_(row);
    return;
  }
  if (!swapsWidthAndHeight(orientation_)) {
    // A stored row stays a row, forwards or backwards.
    uint8_t* at =
        out_ + static_cast<ptrdiff_t>(p.y0 + y * p.ydy) * outStride_ + static_cast<ptrdiff_t>(p.x0) * 4;
    if (p.xdx == 1) {
      std::memcpy(at, row, rowBytes);
    } else {
      for (int x = 0; x < reducedWidth_; ++x) std::memcpy(at - 4 * x, row + 4 * x, 4);
    }
    return;
  }
  std::memcpy(block_.data() + rowBytes * blockRows_, row, rowBytes);
  if (++blockRows_ == kBlockRows || placedRows_ == reducedHeight_) placeBlock();
}

void BoxReducer::placeBlock() {
  // Stored column x becomes upright row Y, and the block's rows a run of neighbouring pixels in it.
  const UprightPlacement p = uprightPlacement(orientation_, reducedWidth_, reducedHeight_);
  const size_t rowBytes = static_cast<size_t>(reducedWidth_) * 4;
  const int firstRow = placedRows_ - blockRows_;
  auto at = [&](int x, int k) {
    return out_ + static_cast<ptrdiff_t>(p.y0 + x * p.ydx) * outStride_ +
           static_cast<ptrdiff_t>(p.x0 + (firstRow + k) * p.xdy) * 4;
  };
  auto in = [&](int x, int k) {
    return block_.data() + rowBytes * static_cast<size_t>(k) + static_cast<size_t>(x) * 4;
  };
  int x = 0;
#if defined(__SSE2__)
  // Four by four pixels at a time, turned in registers.
  const int rowsInFours = blockRows_ / 4 * 4;
  for (; x + 4 <= reducedWidth_; x += 4) {
    for (int k = 0; k < rowsInFours; k += 4) {
      const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in(x, k)));
      const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in(x, k + 1)));
      const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in(x, k + 2)));
      const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in(x, k + 3)));
      const __m128i low01 = _mm_unpacklo_epi32(r0, r1), low23 = _mm_unpacklo_epi32(r2, r3);
      const __m128i high01 = _mm_unpackhi_epi32(r0, r1), high23 = _mm_unpackhi_epi32(r2, r3);
      const __m128i columns[4] = {_mm_unpacklo_epi64(low01, low23), _mm_unpackhi_epi64(low01, low23),
                                  _mm_unpacklo_epi64(high01, high23), _mm_unpackhi_epi64(high01, high23)};
      for (int j = 0; j < 4; ++j) {
        // Going left, the four pixels end where the run starts.
        if (p.xdy > 0)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(at(x + j, k)), columns[j]);
        else
          _mm_storeu_si128(reinterpret_cast<__m128i*>(at(x + j, k + 3)), _mm_shuffle_epi32(columns[j], 0x1B));
      }
    }
    for (int k = rowsInFours; k < blockRows_; ++k)
      for (int j = 0; j < 4; ++j) std::memcpy(at(x + j, k), in(x + j, k), 4);
  }
#endif
  for (; x < reducedWidth_; ++x)
    for (int k = 0; k < blockRows_; ++k) std::memcpy(at(x, k), in(x, k), 4);
  blockRows_ = 0;
}

void BoxReducer::finishRow() {
  constexpr int kShift = kWeightBits + 8;
  constexpr uint32_t kHalf = 1u << (kShift - 1);
  // Plain pointers: through the vectors' own, the byte stores could alias anything and the loop would not
  // be vectorised.
  const uint32_t* sums = current_.data();
  uint8_t* out = finished_.data();
  const size_t n = current_.size();
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((sums[i] + kHalf) >> kShift);
  place(out);
}

void BoxReducer::addRow(const uint8_t* row) {
  if (sourceRow_ >= sourceHeight_) return;
  const int y = sourceRow_++;
  const bool reducesAcross = reducedWidth_ != sourceWidth_, reducesDown = reducedHeight_ != sourceHeight_;
  if (!reducesAcross && !reducesDown) {
    place(row);
    return;
  }
  if (reducesAcross) {
    reduceAcross(row);
  } else {
    for (size_t i = 0; i < reducedAcross_.size(); ++i) reducedAcross_[i] = static_cast<uint16_t>(row[i] << 8);
  }
  // A source row falls into at most two reduced rows: the one being gathered and the next.
  const size_t n = reducedAcross_.size();
  const uint16_t* in = reducedAcross_.data();
  for (int o = outputRow_; o <= outputRow_ + 1 && o < reducedHeight_; ++o) {
    const int k = y - down_.first[o];
    if (k < 0 || k >= down_.count[o]) continue;
    const uint16_t w = down_.weights[static_cast<size_t>(o * down_.slots + k)];
    uint32_t* sums = o == outputRow_ ? current_.data() : next_.data();
    for (size_t i = 0; i < n; ++i) sums[i] += static_cast<uint32_t>(w) * in[i];
  }
  if (y == down_.first[outputRow_] + down_.count[outputRow_] - 1) {
    finishRow();
    ++outputRow_;
    current_.swap(next_);
    std::fill(next_.begin(), next_.end(), 0u);
  }
}

}  // namespace gfx
