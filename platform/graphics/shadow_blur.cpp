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

// One box pass over `count` samples spaced by `step`, through a scratch copy of the line. Samples
// outside the line are zero; the box divides by its full width, so edges fade out.
void boxLine(uint8_t* line, int count, int step, int radius, std::vector<uint8_t>& scratch) {
  if (radius <= 0 || count <= 0) return;
  scratch.resize(count);
  for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
  const int width = 2 * radius + 1;
  int sum = 0;
  for (int i = 0; i < std::min(radius, count); ++i) sum += scratch[i];
  for (int i = 0; i < count; ++i) {
    const int enter = i + radius, leave = i - radius - 1;
    if (enter < count) sum += scratch[enter];
    if (leave >= 0) sum -= scratch[leave];
    line[i * step] = static_cast<uint8_t>((sum + width / 2) / width);
  }
}

}  // namespace

void ShadowBlur::apply(uint8_t* data, int width, int height, int stride) const {
  if (isNone() || !data || width <= 0 || height <= 0) return;
  std::vector<uint8_t> scratch;
  for (int radius : radii_) {
    for (int y = 0; y < height; ++y)
      boxLine(data + static_cast<size_t>(y) * stride, width, 1, radius, scratch);
  }
  for (int radius : radii_) {
    for (int x = 0; x < width; ++x) boxLine(data + x, height, stride, radius, scratch);
  }
}

}  // namespace gfx
