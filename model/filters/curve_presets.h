// The twenty curve presets behind the colour-look effects.
#pragma once

#include "model/filters/filter_bitmap.h"

namespace quilt {

constexpr unsigned kCurvePresetCount = 20;

// Runs the curves of one preset (a curve per channel, and for some presets a master curve over all
// three). A number of 20 or more leaves the bitmap as it is.
void applyCurvePreset(FilterBitmap& bitmap, unsigned preset);

}  // namespace quilt
