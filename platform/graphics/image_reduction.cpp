#include "platform/graphics/image_reduction.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/graphics/pixel_formats.h"

namespace gfx {

namespace {

constexpr int kWeightBits = 14;
constexpr uint32_t kWholeWeight = 1u << kWeightBits;
constexpr int kBlockRows = 128;

}  // namespace

BoxTaps::BoxTaps(int sourceLength, int reducedLength) {
  // In units of 1 / (sourceLength * reducedLength): source pixel i spans [i * R, (i + 1) * R) and output
  // pixel o spans [o * S, (o + 1) * S), so every overlap is a whole number and all of them add up to S.
  // Each weight is the difference of the rounded running totals, so the weights of an output pixel add
  // up to exactly 1 however many there are.
  const int64_t S = sourceLength, R = reducedLength;
  first.resize(static_cast<size_t>(R));
  count.resize(static_cast<size_t>(R));
  offset.resize(static_cast<size_t>(R));
  for (int64_t o = 0; o < R; ++o) {
    const int64_t begin = o * S, end = (o + 1) * S;
    const int64_t i0 = begin / R, i1 = (end - 1) / R;
    first[o] = static_cast<int>(i0);
    count[o] = static_cast<int>(i1 - i0 + 1);
    offset[o] = static_cast<int>(weights.size());
    int64_t covered = 0, given = 0;
    for (int64_t i = i0; i <= i1; ++i) {
      covered += std::min((i + 1) * R, end) - std::max(i * R, begin);
      const int64_t total = (covered * kWholeWeight + S / 2) / S;
      weights.push_back(static_cast<uint16_t>(total - given));
      given = total;
    }
    if (weights.size() % 2) weights.push_back(0);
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

void BoxReducer::reduceAcross(const uint8_t* row) {
  // The sums carry 14 fractional bits; 8 are kept, at most 255 * 256, so that the sums down a column stay
  // within 32 bits.
  constexpr int kShift = kWeightBits - 8;
  uint16_t* out = reducedAcross_.data();
  int x = 0;
#if defined(__SSE2__)
  // Two source pixels per step, their four channels side by side. The last output pixels, whose
  // second pixel of a pair would lie past the row, are left to the plain loop below.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(1 << (kShift - 1));
  const __m128i offset = _mm_set1_epi32(32768), bias = _mm_set1_epi16(static_cast<int16_t>(0x8000));
  for (; x < reducedWidth_; ++x, out += 4) {
    const int pairs = (across_.count[x] + 1) / 2;
    if (across_.first[x] + 2 * pairs > sourceWidth_) break;
    const uint8_t* p = row + static_cast<size_t>(across_.first[x]) * 4;
    const uint16_t* w = across_.weights.data() + across_.offset[x];
    __m128i sums = zero;
    for (int k = 0; k < pairs; ++k, p += 8, w += 2) {
      __m128i two = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
      two = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));  // b0 b1 g0 g1 r0 r1 a0 a1
      const int weightPair = w[0] | (w[1] << 16);
      sums = _mm_add_epi32(sums, _mm_madd_epi16(two, _mm_set1_epi32(weightPair)));
    }
    // Shifted down and packed to 16 bits; the offset by 32768 keeps the signed packing from saturating.
    sums = _mm_sub_epi32(_mm_srai_epi32(_mm_add_epi32(sums, half), kShift), offset);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_add_epi16(_mm_packs_epi32(sums, sums), bias));
  }
#endif
  for (; x < reducedWidth_; ++x, out += 4) {
    const uint8_t* p = row + static_cast<size_t>(across_.first[x]) * 4;
    const uint16_t* w = across_.weights.data() + across_.offset[x];
    uint32_t sums[4] = {0, 0, 0, 0};
    for (int k = 0; k < across_.count[x]; ++k, p += 4)
      for (int c = 0; c < 4; ++c) sums[c] += w[k] * uint32_t{p[c]};
    for (int c = 0; c < 4; ++c) out[c] = static_cast<uint16_t>((sums[c] + (1u << (kShift - 1))) >> kShift);
  }
}

void BoxReducer::place(const uint8_t* row) {
  const UprightPlacement p = uprightPlacement(orientation_, reducedWidth_, reducedHeight_);
  const size_t rowBytes = static_cast<size_t>(reducedWidth_) * 4;
  const int y = placedRows_++;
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
  const ptrdiff_t step = 4 * p.xdy;
  for (int x = 0; x < reducedWidth_; ++x) {
    uint8_t* at = out_ + static_cast<ptrdiff_t>(p.y0 + x * p.ydx) * outStride_ +
                  static_cast<ptrdiff_t>(p.x0 + firstRow * p.xdy) * 4;
    const uint8_t* in = block_.data() + static_cast<size_t>(x) * 4;
    for (int k = 0; k < blockRows_; ++k, at += step, in += rowBytes) std::memcpy(at, in, 4);
  }
  blockRows_ = 0;
}

void BoxReducer::finishRow() {
  constexpr int kShift = kWeightBits + 8;
  constexpr uint32_t kHalf = 1u << (kShift - 1);
  const size_t n = current_.size();
  for (size_t i = 0; i < n; ++i) finished_[i] = static_cast<uint8_t>((current_[i] + kHalf) >> kShift);
  place(finished_.data());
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
    const uint16_t w = down_.weights[static_cast<size_t>(down_.offset[o] + k)];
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
