// Integer pixel operations of the photo filters. Each works in place on one bitmap, walking its rows
// once; per-call tables (curves, contrast, tint, auto levels) are built first and then applied by lookup.
// Every operation writes 255 into the unused byte of each pixel it touches.
#pragma once

#include <array>
#include <span>

#include "foundation/enum_names.h"
#include "model/filters/filter_bitmap.h"
#include "model/filters/tone_curves.h"

namespace quilt {

// Three lookup tables in one: red at 0-255, green at 256-511, blue at 512-767.
using ChannelTables = std::array<uint8_t, 768>;

// A tone-curve control point; x strictly increasing along a list.
struct CurvePoint {
  int x = 0;
  int y = 0;
};
using CurvePoints = std::span<const CurvePoint>;

// R, G and B each through the one table.
void applyLookupTable(FilterBitmap& bitmap, const LookupTable& table);
// Each channel through its own table.
void applyChannelTables(FilterBitmap& bitmap, const ChannelTables& tables);
// Each channel through its own table, then the result through the master table.
void applyChannelAndMasterTables(FilterBitmap& bitmap, const ChannelTables& tables,
                                 const LookupTable& master);

// R = G = B = luma.
void grayscaleByLuma(FilterBitmap& bitmap);
// R = G = B = (R + G + B) / 3.
void grayscaleByMean(FilterBitmap& bitmap);

// Stretches the values away from 127 with slope 1 + amount (a negative amount flattens toward 127 and
// never inverts).
void applyContrast(FilterBitmap& bitmap, float amount);

// Sepia from the luma L: R = L + 25 (held to 255), G = L, B = L - 25 (held to 0).
void sepiaTone(FilterBitmap& bitmap);
// 150/256 of the pixel's colour plus 106/256 of its sepia colour.
void sepiaBlend(FilterBitmap& bitmap);

// Each channel becomes offset + (gain * luma) >> 8, held to 0..255, then all pass the colorize finish
// curve (0:0, 192:220, 255:255).
void colorizeByLuma(FilterBitmap& bitmap, int redGain, int greenGain, int blueGain, int redOffset,
                    int greenOffset, int blueOffset);

// Mixes a tinted grey of each pixel's luma into it: strength is the share of the pixel's own colour
// (0.85 keeps about 85 %). Strengths outside 0..1 are held to that range.
void tintTone(FilterBitmap& bitmap, ColorWord tint, float strength);

// Fills per-channel auto-level stretch tables from the bitmap's histograms. Answers false when a
// channel's stretch would give up more than 230 output levels (a flat or nearly flat picture) or the
// bitmap is empty; the tables are then not to be applied.
[[nodiscard]] bool computeAutoLevelTables(ChannelTables& tables, const FilterBitmap& bitmap);
// One stretch for all channels together, from a histogram of R, G and B values; a flat picture is left
// as it is.
void autoLevelsCombined(FilterBitmap& bitmap);

// The lookup table of one spline curve.
LookupTable toneCurveTable(CurvePoints points);
// One spline curve applied to R, G and B.
void applyToneCurve(FilterBitmap& bitmap, CurvePoints points);
// A spline curve per channel.
void applyChannelCurves(FilterBitmap& bitmap, CurvePoints red, CurvePoints green, CurvePoints blue);
// A spline curve per channel, then a master curve over all three: master(channel curve(value)).
void applyChannelAndMasterCurves(FilterBitmap& bitmap, CurvePoints red, CurvePoints green, CurvePoints blue,
                                 CurvePoints master);

// The enhance curve of a level: "Bright1", "Bright2", "Contrast1". "None" and "Contrast2" have none and
// leave the bitmap as it is.
void applyEnhanceCurve(FilterBitmap& bitmap, EnhanceLevel level);

}  // namespace quilt
