// How far apart two colours are to the eye: relative luminance of sRGB colours and the contrast ratio
// (lighter + 0.05) / (darker + 0.05) of the web content accessibility guidelines, from 1 (none) to 21
// (black on white). Text needs 4.5 to read well, large text 3.
#pragma once

#include "platform/graphics/color.h"

namespace gfx {

// Channels 0..1 in sRGB; alpha is not looked at.
double relativeLuminance(double red, double green, double blue);
inline double relativeLuminance(const Color& c) {
  return relativeLuminance(c.r, c.g, c.b);
}
double contrastRatio(double luminance1, double luminance2);
inline double contrastRatio(const Color& a, const Color& b) {
  return contrastRatio(relativeLuminance(a), relativeLuminance(b));
}

}  // namespace gfx
