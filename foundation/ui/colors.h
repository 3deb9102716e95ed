// Colours from 0-255 components, as the system's colour tables are written.
#pragma once

#include <cstdint>

#include "platform/graphics/color.h"

namespace quilt {

gfx::Color colorWhite255(int white);
gfx::Color colorWhiteAlpha255(int white, int alpha);
gfx::Color colorRGB255(int red, int green, int blue);
gfx::Color colorRGBA255(int red, int green, int blue, int alpha);
// 0xAARRGGBB.
gfx::Color colorFromARGB(uint32_t argb);

}  // namespace quilt
