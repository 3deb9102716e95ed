// The twenty curve presets behind the colour-look effects.
#pragma once

#include "model/filters/filter_bitmap.h"
#include "model/filters/table_passes.h"

namespace quilt {

constexpr unsigned kCurvePresetCount = 20;

// The per-channel tables of one preset, its master curve folded in; the identity for 20 or more.
ChannelTables curvePresetTables(unsigned preset);

// Runs the curves of one preset (a curve per channel, and for some presets a master curve over all
// three). A number of 20 or more leaves the bitmap as it is.
void applyCurvePreset(FilterBitmap& bitmap, unsigned preset);

}  // namespace quilt
