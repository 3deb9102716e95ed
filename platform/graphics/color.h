// RGBA colours with components 0..1 (not premultiplied).
#pragma once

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
};

}  // namespace gfx
