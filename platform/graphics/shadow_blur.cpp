#include "platform/graphics/shadow_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx {

// Box widths whose three passes have the variance of a Gaussian of this sigma: widths wl and wl + 2
// (both odd, so each box is centred), as many of the smaller as keeps the sum of variances closest.
ShadowBlur::ShadowBlur(double sigma) {
  if (!(sigma > 0) || !std::isfinite(sigma)) return;
  sigma = std::min(sigma, 2000.0);
  constexpr int passes = 3;
  int wl = static_cast<int>(std::floor(std::sqrt(12 * sigma * sigma / passes + 1)));
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const double ideal =
      (12 * sigma * sigma - passes * wl * wl - 4.0 * passes * wl - 3.0 * passes) / (-4.0 * wl - 4);
  const int smaller = static_cast<int>(std::lround(ideal));
  for (int i = 0; i < passes; ++i) radii_[i] = ((i < smaller ? wl : wu) - 1) / 2;
}

namespace {

// Division of a box's sum by its width, rounded to nearest, as a multiply and a shift. A box of width w
// sums to less than 256 * w <= 2^(8 + l) with l = ceil(log2(w)); then m = ceil(2^(8 + 2l) / w) gives
// floor(x / w) = (x * m) >> (8 + 2l) exactly for every such x. Up to w = 128 the product stays below
// 2^31, so the loops can use 32-bit lanes.
class BoxDivider {
 public:
  explicit BoxDivider(int width) : half_(static_cast<uint32_t>(width / 2)) {
    int l = 0;
    while ((1 << l) < width) ++l;
    shift_ = 8 + 2 * l;
    multiplier_ = ((uint64_t{1} << shift_) + static_cast<uint64_t>(width) - 1) / static_cast<uint64_t>(width);
    narrow_ = l <= 7;
  }
  bool narrow() const { return narrow_; }
  uint8_t operator()(uint32_t sum) const {
    return static_cast<uint8_t>((static_cast<uint64_t>(sum + half_) * multiplier_) >> shift_);
  }
  // For narrow boxes only.
  uint8_t narrowDivide(uint32_t sum) const {
    return static_cast<uint8_t>(((sum + half_) * static_cast<uint32_t>(multiplier_)) >> shift_);
  }
  // Every sum divided into `out`.
  void divideAll(const uint32_t* sums, uint8_t* out, int count) const {
    if (narrow_) {
      for (int i = 0; i < count; ++i) out[i] = narrowDivide(sums[i]);
    } else {
      for (int i = 0; i < count; ++i) out[i] = (*this)(sums[i]);
    }
  }

 private:
  uint32_t half_;
  uint64_t multiplier_;
  int shift_;
  bool narrow_;
};

// The passes' loops are widened to whatever vectors the processor has; with 256-bit ones the blur takes
// about two thirds of the time. Not under the thread sanitizer: the clones' resolver runs while the program
// is being loaded, before the sanitizer's runtime is ready, and its instrumented entry crashes there.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUILT_NO_FUNCTION_CLONES
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define QUILT_NO_FUNCTION_CLONES
#endif
#ifdef QUILT_NO_FUNCTION_CLONES
#define QUILT_BLUR_CLONES
#else
#define QUILT_BLUR_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// Boxes up to this radius are summed directly, a shifted row at a time, which vectorises; wider ones
// keep a running sum.
constexpr int kDirectRadius = 8;

struct Scratch {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> sums;
};

// One box pass along a row. Samples outside the row are zero; the box divides by its full width, so
// edges fade out.
QUILT_BLUR_CLONES void boxRow(uint8_t* row, int count, int radius, const BoxDivider& divide,
                              Scratch& scratch) {
  if (radius <= kDirectRadius) {
    // The row with `radius` zeros on each side; sum[i] adds padded[i .. i + 2 * radius].
    scratch.bytes.resize(static_cast<size_t>(count) + 2 * radius);
    uint8_t* padded = scratch.bytes.data();
    std::fill_n(padded, radius, 0);
    std::copy_n(row, count, padded + radius);
    std::fill_n(padded + radius + count, radius, 0);
    scratch.sums.resize(count);
    uint32_t* sums = scratch.sums.data();
    for (int i = 0; i < count; ++i) sums[i] = padded[i];
    for (int k = 1; k <= 2 * radius; ++k) {
      const uint8_t* in = padded + k;
      for (int i = 0; i < count; ++i) sums[i] += in[i];
    }
    divide.divideAll(sums, row, count);
    return;
  }
  scratch.bytes.assign(row, row + count);
  const uint8_t* in = scratch.bytes.data();
  uint32_t sum = 0;
  for (int i = 0; i < std::min(radius, count); ++i) sum += in[i];
  for (int i = 0; i < count; ++i) {
    const int enter = i + radius, leave = i - radius - 1;
    if (enter < count) sum += in[enter];
    if (leave >= 0) sum -= in[leave];
    row[i] = divide(sum);
  }
}

// The same pass down every column at once, row by row, so memory is read in order. Each row is
// overwritten once its original is kept in a ring of the last radius + 1 rows, which is all the pass
// still needs of it.
QUILT_BLUR_CLONES void boxColumns(uint8_t* data, int width, int height, int stride, int radius,
                                  const BoxDivider& divide, Scratch& scratch) {
  const int ringRows = radius + 1;
  scratch.bytes.resize(static_cast<size_t>(width) * ringRows);
  scratch.sums.assign(width, 0);
  uint32_t* sums = scratch.sums.data();
  auto rowAt = [&](int y) { return data + static_cast<size_t>(y) * stride; };
  auto add = [&](const uint8_t* row) {
    for (int x = 0; x < width; ++x) sums[x] += row[x];
  };
  for (int y = 0; y < std::min(radius, height); ++y) add(rowAt(y));
  for (int y = 0; y < height; ++y) {
    if (y + radius < height) add(rowAt(y + radius));
    uint8_t* kept = scratch.bytes.data() + static_cast<size_t>(y % ringRows) * width;
    if (y - radius - 1 >= 0) {  // row y - radius - 1, kept in this slot
      for (int x = 0; x < width; ++x) sums[x] -= kept[x];
    }
    std::copy_n(rowAt(y), width, kept);
    divide.divideAll(sums, rowAt(y), width);
  }
}

}  // namespace

void ShadowBlur::apply(uint8_t* data, int width, int height, int stride) const {
  if (isNone() || !data || width <= 0 || height <= 0) return;
  Scratch scratch;
  for (int radius : radii_) {
    if (radius <= 0) continue;
    const BoxDivider divide(2 * radius + 1);
    for (int y = 0; y < height; ++y)
      boxRow(data + static_cast<size_t>(y) * stride, width, radius, divide, scratch);
  }
  for (int radius : radii_) {
    if (radius > 0) boxColumns(data, width, height, stride, radius, BoxDivider(2 * radius + 1), scratch);
  }
}

}  // namespace gfx
