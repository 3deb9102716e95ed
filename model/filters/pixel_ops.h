// Integer pixel operations of the photo filters. Each works in place on one bitmap, walking its rows
// once; per-call tables (curves, contrast, tint, auto levels) are built first and then applied by lookup.
// Every operation writes 255 into the unused byte of each pixel it touches.
//
// The effect chains run the same tables in one pass (see effects.h); the operations here run one step
// each, in place.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "foundation/enum_names.h"
#include "model/filters/filter_bitmap.h"
#include "model/filters/table_passes.h"
#include "model/filters/tone_curves.h"

namespace quilt {

// The same table for all three channels.
ChannelTables channelTablesOf(const LookupTable& table);
// Each channel through `first`, then through `second`: second[first[v]].
ChannelTables composedTables(const ChannelTables& first, const ChannelTables& second);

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

// Three byte tables indexed by a weighted sum of a pixel's channels (its luma, its mean), one per output
// channel: the colour each sum becomes.
struct LumaTables {
  LookupTable red, green, blue;
};

// Grey: each sum becomes R = G = B = the sum.
LumaTables greyTables();
// R = G = B = luma.
void grayscaleByLuma(FilterBitmap& bitmap);
// R = G = B = (R + G + B) / 3.
void grayscaleByMean(FilterBitmap& bitmap);

// Stretches the values away from 127 with slope 1 + amount (a negative amount flattens toward 127 and
// never inverts).
LookupTable contrastTable(float amount);
void applyContrast(FilterBitmap& bitmap, float amount);

// Sepia from the luma L: R = L + 25 (held to 255), G = L, B = L - 25 (held to 0).
LumaTables sepiaTables();
void sepiaTone(FilterBitmap& bitmap);
// 150/256 of the pixel's colour plus 106/256 of its sepia colour: (150 * x + 106 * s) >> 8 is
// x + ((s - x) * 106 >> 8), the mix with luma tables at weight 106.
constexpr int kSepiaBlendWeight = 106;
void sepiaBlend(FilterBitmap& bitmap);

// Each channel becomes offset + (gain * luma) >> 8, held to 0..255, then all pass the colorize finish
// curve (0:0, 192:220, 255:255).
LumaTables colorizeTables(int redGain, int greenGain, int blueGain, int redOffset, int greenOffset,
                          int blueOffset);
void colorizeByLuma(FilterBitmap& bitmap, int redGain, int greenGain, int blueGain, int redOffset,
                    int greenOffset, int blueOffset);

// Mixes a tinted grey of each pixel's luma into it: strength is the share of the pixel's own colour
// (0.85 keeps about 85 %). Strengths outside 0..1 are held to that range. The tables are the tinted grey
// of each luma; the weight is that of the grey in 1/256.
LumaTables tintTables(ColorWord tint);
int tintMixWeight(float strength);
void tintTone(FilterBitmap& bitmap, ColorWord tint, float strength);

// Fills per-channel auto-level stretch tables from the bitmap's histograms. Answers false when a
// channel's stretch would give up more than 230 output levels (a flat or nearly flat picture) or the
// bitmap is empty; the tables are then not to be applied.
[[nodiscard]] bool computeAutoLevelTables(ChannelTables& tables, const FilterBitmap& bitmap);
[[nodiscard]] bool computeAutoLevelTables(ChannelTables& tables, const PixelView& pixels);
// One stretch for all channels together, from a histogram of R, G and B values; none for a flat or
// empty picture, which is left as it is.
std::optional<LookupTable> combinedAutoLevelTable(const PixelView& pixels);
void autoLevelsCombined(FilterBitmap& bitmap);

// The lookup table of one spline curve.
LookupTable toneCurveTable(CurvePoints points);
// One spline curve applied to R, G and B.
void applyToneCurve(FilterBitmap& bitmap, CurvePoints points);
// The tables of a spline curve per channel, and of a master curve over them: master(channel curve(value)).
ChannelTables channelCurveTables(CurvePoints red, CurvePoints green, CurvePoints blue);
ChannelTables channelAndMasterCurveTables(CurvePoints red, CurvePoints green, CurvePoints blue,
                                          CurvePoints master);
// A spline curve per channel.
void applyChannelCurves(FilterBitmap& bitmap, CurvePoints red, CurvePoints green, CurvePoints blue);
// A spline curve per channel, then a master curve over all three: master(channel curve(value)).
void applyChannelAndMasterCurves(FilterBitmap& bitmap, CurvePoints red, CurvePoints green, CurvePoints blue,
                                 CurvePoints master);

// The enhance curve of a level: "Bright1", "Bright2", "Contrast1". "None" and "Contrast2" have none and
// leave the bitmap as it is.
std::optional<LookupTable> enhanceCurveTable(EnhanceLevel level);
void applyEnhanceCurve(FilterBitmap& bitmap, EnhanceLevel level);

}  // namespace quilt
