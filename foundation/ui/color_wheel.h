// The colour maths of the colour picker: RGB to hue, saturation and value, hue and saturation to RGB at
// full value, and the colour at a point of the hue and saturation wheel.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/color.h"

namespace quilt {

struct Hsv {
  double hue = 0;         // degrees, 0 to 360
  double saturation = 0;  // 0 to 1
  double value = 0;       // 0 to 1
};

Hsv rgbToHsv(double red, double green, double blue);
// Full value; the alpha is 1.
gfx::Color hsvToRgb(double hue, double saturation);

// The wheel's colour at (x, y) of a wheel of width x height pixels, y counted downward: hue by the angle
// about the centre (0 to the right, counter-clockwise), saturation by the distance over the radius, alpha
// fading over the last pixel of the rim. Nothing outside the wheel.
std::optional<gfx::Color> colorAtWheelPoint(int width, int height, double x, double y);

// The wheel as straight (not premultiplied) R, G, B, A bytes, rows of width * 4; outside pixels are 0.
std::vector<uint8_t> makeWheelPixels(int width, int height);

}  // namespace quilt
