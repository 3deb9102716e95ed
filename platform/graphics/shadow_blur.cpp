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

// One box pass along a row, through a scratch copy of it. Samples outside the row are zero; the box
// divides by its full width, so edges fade out.
void boxRow(uint8_t* row, int count, int radius, std::vector<uint8_t>& scratch) {
  scratch.assign(row, row + count);
  const int width = 2 * radius + 1;
  int sum = 0;
  for (int i = 0; i < std::min(radius, count); ++i) sum += scratch[i];
  for (int i = 0; i < count; ++i) {
    const int enter = i + radius, leave = i - radius - 1;
    if (enter < count) sum += scratch[enter];
    if (leave >= 0) sum -= scratch[leave];
    row[i] = static_cast<uint8_t>((sum + width / 2) / width);
  }
}

// The same pass down every column at once, row by row, so memory is read in order.
void boxColumns(uint8_t* data, int width, int height, int stride, int radius, std::vector<uint8_t>& scratch,
                std::vector<int>& sums) {
  scratch.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::copy_n(data + static_cast<size_t>(y) * stride, width,
                scratch.begin() + static_cast<size_t>(y) * width);
  const int box = 2 * radius + 1;
  sums.assign(width, 0);
  auto addRow = [&](int y, int sign) {
    const uint8_t* row = scratch.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) sums[x] += sign * row[x];
  };
  for (int y = 0; y < std::min(radius, height); ++y) addRow(y, 1);
  for (int y = 0; y < height; ++y) {
    if (y + radius < height) addRow(y + radius, 1);
    if (y - radius - 1 >= 0) addRow(y - radius - 1, -1);
    uint8_t* out = data + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) out[x] = static_cast<uint8_t>((sums[x] + box / 2) / box);
  }
}

}  // namespace

void ShadowBlur::apply(uint8_t* data, int width, int height, int stride) const {
  if (isNone() || !data || width <= 0 || height <= 0) return;
  std::vector<uint8_t> scratch;
  std::vector<int> sums;
  for (int radius : radii_) {
    if (radius <= 0) continue;
    for (int y = 0; y < height; ++y) boxRow(data + static_cast<size_t>(y) * stride, width, radius, scratch);
  }
  for (int radius : radii_) {
    if (radius > 0) boxColumns(data, width, height, stride, radius, scratch, sums);
  }
}

}  // namespace gfx
