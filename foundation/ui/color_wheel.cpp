/*
 * Converts between RGB and hue, saturation and value, and maps wheel points to colours. The picker
 * and slider use these to place the knob and split a colour into brightness and a full-brightness
 * colour. makeWheelPixels renders the wheel by asking colorAtWheelPoint for each pixel.
 */
#include "foundation/ui/color_wheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quilt {

// Black returns all zeros, and greys return saturation 0 with hue 0. For example, (1, 0.5, 0) has
// max 1 and delta 1, so hue = 0.5 * 60 = 30.
Hsv rgbToHsv(double r, double g, double b) {
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  Hsv hsv;
  hsv.value = max;
  if (max == 0) return hsv;
  const double delta = max - min;
  hsv.saturation = delta / max;
  if (delta == 0) return hsv;
  double hue;
  if (max == r)
    hue = (g - b) / delta;
  else if (max == g)
    hue = 2 + (b - r) / delta;
  else
    hue = 4 + (r - g) / delta;
  hue *= 60;
  if (hue < 0) hue += 360;
  hsv.hue = hue;
  return hsv;
}

// Saturation below 0.0001 gives white. The hue is wrapped into 0..360 first: -90 becomes 270,
// sector 4 with f 0.5, giving (1 - s/2, 1 - s, 1).
gfx::Color hsvToRgb(double h, double s) {
  if (std::fabs(s) < 0.0001) return gfx::Color::white();
  const double wrapped = h - 360 * std::floor(h / 360);
  const double x = wrapped / 60;
  const double i = std::floor(x);
  const double f = x - i;
  const double p = 1 - s, q = 1 - s * f, t = 1 - s * (1 - f);
  switch (static_cast<int>(i)) {
    case 0:
      return {1, t, p, 1};
    case 1:
      return {q, 1, p, 1};
    case 2:
      return {p, 1, t, 1};
    case 3:
      return {p, q, 1, 1};
    case 4:
      return {t, p, 1, 1};
    default:
      return {1, p, q, 1};
  }
}

std::optional<gfx::Color> colorAtWheelPoint(int width, int height, double x, double y) {
  const int cx = width / 2, cy = height / 2;
  const int radius = width / 2;
  const double dx = x - cx;
  // y is flipped so that dy grows upward, making the angle run counter-clockwise from the right.
  const double dy = (height - y) - cy;
  const double distanceSquared = dx * dx + dy * dy;
  if (radius <= 0 || distanceSquared > static_cast<double>(radius) * radius) return std::nullopt;
  const double distance = std::sqrt(distanceSquared);
  gfx::Color colour = hsvToRgb(std::atan2(dy, dx) * 180 / std::numbers::pi, distance / radius);
  // Alpha is the distance to the rim capped at 1, so only the last pixel fades.
  colour.a = std::min(1.0, std::fabs(distance - radius));
  return colour;
}

// Channels are truncated to bytes, and outside pixels stay at zero.
std::vector<uint8_t> makeWheelPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4, 0);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const auto colour = colorAtWheelPoint(width, height, column, row);
      if (!colour) continue;
      uint8_t* p = pixels.data() + (static_cast<size_t>(row) * width + column) * 4;
      p[0] = static_cast<uint8_t>(colour->r * 255);
      p[1] = static_cast<uint8_t>(colour->g * 255);
      p[2] = static_cast<uint8_t>(colour->b * 255);
      p[3] = static_cast<uint8_t>(colour->a * 255);
    }
  return pixels;
}

}  // namespace quilt
