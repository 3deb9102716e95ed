/*
 * Builds gfx::Color values from 0..255 integers by dividing each channel by 255; the white and RGB
 * forms fill in the missing channels.
 */
#include "foundation/ui/colors.h"

namespace quilt {

gfx::Color colorWhite255(int white) {
  return colorRGBA255(white, white, white, 255);
}
gfx::Color colorWhiteAlpha255(int white, int alpha) {
  return colorRGBA255(white, white, white, alpha);
}
gfx::Color colorRGB255(int red, int green, int blue) {
  return colorRGBA255(red, green, blue, 255);
}

gfx::Color colorRGBA255(int red, int green, int blue, int alpha) {
  return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
}

// Alpha is the top byte, then red, green and blue: 0x80FF0000 is red at alpha 128/255.
gfx::Color colorFromARGB(uint32_t argb) {
  return colorRGBA255((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

}  // namespace quilt
