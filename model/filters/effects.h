// The photo effects: fixed chains of pixel operations, and the table that picks the chain for an
// effect number, sub-effect and enhance level.
//
// Every effect works in place on one bitmap. A caller filtering a photo makes the bitmap with
// bitmapFromImage, runs applyEffectChain on it and turns it back with imageFromBitmap.
#pragma once

#include <span>

#include "foundation/enum_names.h"
#include "model/filters/filter_bitmap.h"

namespace quilt {

// Runs the chain of one effect. The sub-effect picks the variant of effects that have several (Poster 7,
// Segmentation 16, Tint 4, BW 2, Sepia 2); one outside its effect's range is taken as 0. A value outside
// the enumeration gets the enhance curve alone.
void applyEffectChain(FilterBitmap& bitmap, PhotoEffect effect, int subEffect, EnhanceLevel enhance);

// The chains themselves; each starts from the photo's pixels.
void applyEnhanceEffect(FilterBitmap& bitmap, EnhanceLevel enhance);
void applyGrayscaleEffect(FilterBitmap& bitmap, EnhanceLevel enhance);
void applySepiaEffect(FilterBitmap& bitmap, EnhanceLevel enhance);
void applySepiaBlendEffect(FilterBitmap& bitmap, EnhanceLevel enhance);
void applyCurvePresetEffect(FilterBitmap& bitmap, unsigned preset, EnhanceLevel enhance);
void applyColorizeEffect(FilterBitmap& bitmap, int redGain, int greenGain, int blueGain, int redOffset,
                         int greenOffset, int blueOffset, EnhanceLevel enhance);
void applyTintEffect(FilterBitmap& bitmap, ColorWord tint, float strength, EnhanceLevel enhance);
void applyHighContrastGrayEffect(FilterBitmap& bitmap, EnhanceLevel enhance);
// Contrast and sepia only: this look has no enhance curve.
void applySepiaContrastEffect(FilterBitmap& bitmap);
void applyAutoLevelsEffect(FilterBitmap& bitmap, EnhanceLevel enhance);
// Reduces the photo to the given colour stops by luma bands (at most 8 stops are used; none leaves the
// auto-levelled and enhanced photo). With `sortStops` the stops are first ordered darkest first.
void applyPosterizeEffect(FilterBitmap& bitmap, std::span<const ColorWord> stops, bool sortStops,
                          EnhanceLevel enhance);

}  // namespace quilt
