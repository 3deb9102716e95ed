// The blur behind shadows: three box blurs in a row, which together come close to a Gaussian.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

class ShadowBlur {
 public:
  // A blur approximating a Gaussian of standard deviation sigma (in pixels).
  explicit ShadowBlur(double sigma);

  // How far (in pixels) the blur spreads a pixel on each side.
  int extent() const { return radii_[0] + radii_[1] + radii_[2]; }
  bool isNone() const { return extent() == 0; }

  // Blurs an 8-bit alpha plane in place; pixels outside it count as transparent.
  void apply(uint8_t* data, int width, int height, int stride) const;

 private:
  std::array<int, 3> radii_{};
};

}  // namespace gfx
