// The photo effects: fixed chains of pixel operations, and the table that picks the chain for an
// effect number, sub-effect and enhance level.
//
// Every effect works in place on one bitmap. A caller filtering a photo makes the bitmap with
// bitmapFromImage, runs applyEffectChain on it and turns it back with imageFromBitmap.
#pragma once

#include <span>

#include "foundation/enum_names.h"  // kEffectCount: effect numbers run 0-30 in the order of the name table
#include "model/filters/filter_bitmap.h"

namespace quilt {

// Runs the chain of one effect. The sub-effect picks the variant of effects that have several (Poster 7,
// Segmentation 16, Tint 4, BW 2, Sepia 2); one outside its effect's range is taken as 0. An effect
// number outside 0..30 gets the enhance curve alone.
void applyEffectChain(FilterBitmap& bitmap, int effect, int subEffect, int enhance);

// The chains themselves; each starts from the photo's pixels.
void applyEnhanceEffect(FilterBitmap& bitmap, int enhance);
void applyGrayscaleEffect(FilterBitmap& bitmap, int enhance);
void applySepiaEffect(FilterBitmap& bitmap, int enhance);
void applySepiaBlendEffect(FilterBitmap& bitmap, int enhance);
void applyCurvePresetEffect(FilterBitmap& bitmap, unsigned preset, int enhance);
void applyColorizeEffect(FilterBitmap& bitmap, int redGain, int greenGain, int blueGain, int redOffset,
                         int greenOffset, int blueOffset, int enhance);
void applyTintEffect(FilterBitmap& bitmap, ColorWord tint, float strength, int enhance);
void applyHighContrastGrayEffect(FilterBitmap& bitmap, int enhance);
// Contrast and sepia only: this look has no enhance curve.
void applySepiaContrastEffect(FilterBitmap& bitmap);
void applyAutoLevelsEffect(FilterBitmap& bitmap, int enhance);
// Reduces the photo to the given colour stops by luma bands (at most 8 stops are used; none leaves the
// auto-levelled and enhanced photo). With `sortStops` the stops are first ordered darkest first.
void applyPosterizeEffect(FilterBitmap& bitmap, std::span<const ColorWord> stops, bool sortStops,
                          int enhance);

}  // namespace quilt
