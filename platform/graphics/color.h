// RGBA colours with components 0..1 (not premultiplied).
#pragma once

#include <algorithm>
#include <cmath>

namespace gfx {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  friend bool operator==(const Color&, const Color&) = default;

  // From 0..255 components, as the system's colour tables are written.
  static Color fromRGB255(int red, int green, int blue, double alpha = 1) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
  }
  static Color white(double alpha = 1) { return {1, 1, 1, alpha}; }
  static Color black(double alpha = 1) { return {0, 0, 0, alpha}; }
  static Color clear() { return {0, 0, 0, 0}; }
  Color withAlpha(double alpha) const { return {r, g, b, alpha}; }

  // Hue in degrees [0, 360), saturation and value (also called brightness) 0..1.
  struct HSV {
    double hue = 0, saturation = 0, value = 0, alpha = 1;
  };

  // Any hue is taken modulo 360; saturation and value are clamped to 0..1.
  static Color fromHSV(double hue, double saturation, double value, double alpha = 1) {
    double h = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0;
    if (h < 0) h += 360;
    const double s = std::clamp(saturation, 0.0, 1.0), v = std::clamp(value, 0.0, 1.0);
    const double sector = h / 60;
    const int i = std::min(5, static_cast<int>(sector));
    const double f = sector - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
      case 0:
        return {v, t, p, alpha};
      case 1:
        return {q, v, p, alpha};
      case 2:
        return {p, v, t, alpha};
      case 3:
        return {p, q, v, alpha};
      case 4:
        return {t, p, v, alpha};
      default:
        return {v, p, q, alpha};
    }
  }

  // A grey (saturation 0) has hue 0; black has saturation 0.
  HSV toHSV() const {
    const double maxC = std::max({r, g, b}), minC = std::min({r, g, b}), delta = maxC - minC;
    HSV hsv{0, 0, maxC, a};
    if (maxC <= 0) return hsv;
    hsv.saturation = delta / maxC;
    if (delta <= 0) return hsv;
    double h;
    if (maxC == r)
      h = (g - b) / delta;
    else if (maxC == g)
      h = 2 + (b - r) / delta;
    else
      h = 4 + (r - g) / delta;
    h *= 60;
    if (h < 0) h += 360;
    hsv.hue = h;
    return hsv;
  }
};

}  // namespace gfx
