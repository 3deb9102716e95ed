// The phone screen the application is laid out for: 320 points wide, 480 or 568 tall, at scale 1 or 2.
#pragma once

#include "platform/graphics/geometry.h"

namespace ui {

class Screen {
 public:
  static Screen& main();

  double scale() const { return scale_; }
  gfx::Rect bounds() const { return gfx::Rect(0, 0, kWidth, height_); }
  gfx::Size pixelSize() const { return {kWidth * scale_, height_ * scale_}; }

  // Set by the host from the device profile before any view is made; out-of-range values are replaced
  // by the defaults (scale 2, height 480).
  void configure(double scale, double height);

  static constexpr double kWidth = 320;

 private:
  double scale_ = 2;
  double height_ = 480;
};

}  // namespace ui
