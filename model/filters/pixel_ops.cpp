/*
 * Builds 256-entry lookup tables and hands them to the table passes, which apply them to a bitmap
 * in one sweep. A table either maps each channel's own value (a LookupTable shared by all three
 * channels, or a ChannelTables of 768 entries holding red, green and blue blocks at offsets 0, 256
 * and 512) or is indexed by the weighted sum given as weights (LumaTables, one table per output
 * channel). Curves become tables through a ToneCurveSet, and tables compose so that a channel
 * curve followed by a master curve costs a single pass. Auto levels take limits from the
 * histograms, draw the three channels' limits together, then stretch each channel.
 */
#include "model/filters/pixel_ops.h"

#include <algorithm>

#include "model/filters/histograms.h"
#include "model/filters/table_passes.h"

namespace quilt {

namespace {

inline int clampByte(int v) {
  return std::clamp(v, 0, 255);
}

void applyLumaTables(FilterBitmap& bitmap, ChannelWeights weights, const LumaTables& t) {
  applyTablesToWeightedSum(bitmap, weights, t.red.data(), t.green.data(), t.blue.data());
}

// The stretch from low..high onto 0..255: the n = low + (255 - high) output levels that get lost are
// spread evenly over the range and skipped. False when more than 230 levels would be lost.
bool stretchTable(Limits limits, uint8_t* table) {
  // For example, low 10 and high 245 give n = 20 lost levels, well under the 230 limit.
  const int n = limits.low + (255 - limits.high);
  if (n > 230) return false;
  // Within 0..255 this happens only for low 0 and high 255, where nothing needs stretching.
  if (n <= 0) {
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(v);
    return true;
  }
  std::array<bool, 256> skipped{};
  // The marks fall at (k + 1) * 256 / (n + 1), more than one apart because n + 1 is at most 231,
  // so exactly n distinct levels are marked and neither 0 nor 255 is ever one of them. With n = 20
  // the first mark is at 12.
  for (int k = 0; k < n; ++k) {
    const float share = static_cast<float>(k + 1) / static_cast<float>(n + 1);
    skipped[static_cast<int>(static_cast<double>(share) * 256.0)] = true;
  }
  // That leaves 256 - n free levels, exactly as many as low..high holds, so low maps to 0 and high
  // to 255. With low 10: v = 10 gives 0, v = 11 gives 1, and v = 12 gives 13 because 12 is
  // skipped.
  int next = 0;
  for (int v = 0; v < 256; ++v) {
    if (v < limits.low) {
      table[v] = 0;
    } else if (v > limits.high) {
      table[v] = 255;
    } else {
      while (next < 255 && skipped[next]) ++next;
      table[v] = static_cast<uint8_t>(next);
      if (next < 255) ++next;
    }
  }
  return true;
}

// Draws the three channels' upper limits together: the middle one moves halfway toward the largest,
// then the smallest halfway toward the new middle. Ties are ranked by the comparisons below.
void drawHighsTogether(int& r, int& g, int& b) {
  // Each branch keeps largest >= middle >= smallest, so both moves go toward the others. Example:
  // r = 200, g = 240, b = 250 lands in the last branch; g becomes 245, then r becomes 200 + 45/2 =
  // 222.
  int *largest, *middle, *smallest;
  if (r > g) {
    if (g > b) {
      largest = &r, middle = &g, smallest = &b;
    } else if (r > b) {
      largest = &r, middle = &b, smallest = &g;
    } else {
      largest = &b, middle = &r, smallest = &g;
    }
  } else if (g > b) {
    if (b > r) {
      largest = &g, middle = &b, smallest = &r;
    } else {
      largest = &g, middle = &r, smallest = &b;
    }
  } else {
    largest = &b, middle = &g, smallest = &r;
  }
  *middle += (*largest - *middle) / 2;
  *smallest += (*middle - *smallest) / 2;
}

// Draws the lower limits together: the middle one moves halfway toward the smallest, then the largest
// halfway toward the new middle.
void drawLowsTogether(int& r, int& g, int& b) {
  // Example: r = 5, g = 20, b = 12 gives largest g, middle b, smallest r. b becomes 12 + (-7)/2 =
  // 9 because integer division truncates toward zero, then g becomes 20 + (-11)/2 = 15.
  int *largest, *middle, *smallest;
  if (r < g) {
    if (g < b) {
      largest = &b, middle = &g, smallest = &r;
    } else if (r < b) {
      largest = &g, middle = &b, smallest = &r;
    } else {
      largest = &g, middle = &r, smallest = &b;
    }
  } else if (g < b) {
    if (b < r) {
      largest = &r, middle = &b, smallest = &g;
    } else {
      largest = &b, middle = &r, smallest = &g;
    }
  } else {
    largest = &r, middle = &g, smallest = &b;
  }
  *middle += (*smallest - *middle) / 2;
  *largest += (*middle - *largest) / 2;
}

// The point count is set before any point is written.
void fillCurveSet(ToneCurveSet& set, int channel, CurvePoints points) {
  setToneCurvePointCount(set, channel, static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    setToneCurvePoint(set, channel, static_cast<int>(i), points[i].x, points[i].y);
  }
}

}  // namespace

// Each channel's curve is built in the same set, then its table is copied into its 256-entry
// block.
ChannelTables channelCurveTables(CurvePoints red, CurvePoints green, CurvePoints blue) {
  ToneCurveSet set;
  initToneCurves(set, 3);
  fillCurveSet(set, 0, red);
  fillCurveSet(set, 1, green);
  fillCurveSet(set, 2, blue);
  buildToneCurveTables(set);
  ChannelTables tables;
  for (int c = 0; c < 3; ++c) {
    LookupTable one;
    copyToneCurveTable(set, c, one);
    std::copy(one.begin(), one.end(), tables.begin() + 256 * c);
  }
  return tables;
}

namespace {

// Each list runs from {0, 0} to {255, 255}, so only the inner points shape a curve.
constexpr CurvePoint kColorizeFinish[] = {{0, 0}, {192, 220}, {255, 255}};
constexpr CurvePoint kBright1[] = {{0, 0}, {192, 208}, {255, 255}};
constexpr CurvePoint kBright2[] = {{0, 0}, {64, 48}, {255, 255}};
constexpr CurvePoint kContrast1[] = {{0, 0}, {32, 16}, {223, 239}, {255, 255}};

}  // namespace

// One table serves all three channels.
void applyLookupTable(FilterBitmap& bitmap, const LookupTable& table) {
  applyTablesToChannels(bitmap, table.data(), table.data(), table.data());
}

void applyChannelTables(FilterBitmap& bitmap, const ChannelTables& tables) {
  applyTablesToChannels(bitmap, tables.data(), tables.data() + 256, tables.data() + 512);
}

void applyChannelAndMasterTables(FilterBitmap& bitmap, const ChannelTables& tables,
                                 const LookupTable& master) {
  // master(channel(v)) folded into one table per channel: one pass, one lookup per channel.
  applyChannelTables(bitmap, composedTables(tables, channelTablesOf(master)));
}

// Three copies of one table, so a master curve can be composed like any channel table.
ChannelTables channelTablesOf(const LookupTable& table) {
  ChannelTables tables;
  for (int c = 0; c < 3; ++c) std::copy(table.begin(), table.end(), tables.begin() + 256 * c);
  return tables;
}

ChannelTables composedTables(const ChannelTables& first, const ChannelTables& second) {
  ChannelTables combined;
  // Each channel looks up first, then second, within its own block. For example, at i = 300 (green
  // value 44) the entry is second[256 + first[300]].
  for (int i = 0; i < 768; ++i) combined[i] = second[256 * (i / 256) + first[i]];
  return combined;
}

LumaTables greyTables() {
  LumaTables t;
  // Identity tables: the looked-up value reaches every channel unchanged.
  for (int v = 0; v < 256; ++v) t.red[v] = t.green[v] = t.blue[v] = static_cast<uint8_t>(v);
  return t;
}

void grayscaleByLuma(FilterBitmap& bitmap) {
  applyLumaTables(bitmap, kLumaWeights, greyTables());
}

void grayscaleByMean(FilterBitmap& bitmap) {
  applyLumaTables(bitmap, kMeanWeights, greyTables());
}

LookupTable contrastTable(float amount) {
  LookupTable table;
  for (int v = 0; v < 256; ++v) {
    const int d = v - 127;
    // e is d * (1 + amount), truncated toward zero. With amount 0.5 and v = 27, e = -150, which
    // clamps to 0; with amount -0.5 it gives -50, so the entry is 77.
    int e = static_cast<int>(static_cast<float>(d) + static_cast<float>(d) * amount);
    if (amount < 0 && v <= 126 && e >= 1) {
      table[v] = 127;  // a flattening amount stops at grey instead of turning dark values light
      continue;
    }
    if (amount < 0 && v >= 128 && e < 0) e = 0;
    table[v] = static_cast<uint8_t>(clampByte(e + 127));
  }
  return table;
}

void applyContrast(FilterBitmap& bitmap, float amount) {
  applyLookupTable(bitmap, contrastTable(amount));
}

LumaTables sepiaTables() {
  LumaTables t;
  for (int l = 0; l < 256; ++l) {
    // The value indexing these tables is the weighted sum; red is raised by 25 and blue lowered by
    // 25, each held within 0..255.
    t.red[l] = static_cast<uint8_t>(std::min(l + 25, 255));
    t.green[l] = static_cast<uint8_t>(l);
    t.blue[l] = static_cast<uint8_t>(std::max(l - 25, 0));
  }
  return t;
}

void sepiaTone(FilterBitmap& bitmap) {
  applyLumaTables(bitmap, kLumaWeights, sepiaTables());
}

void sepiaBlend(FilterBitmap& bitmap) {
  const LumaTables t = sepiaTables();
  mixWithLumaTables(bitmap, kSepiaBlendWeight, t.red.data(), t.green.data(), t.blue.data());
}

LumaTables colorizeTables(int redGain, int greenGain, int blueGain, int redOffset, int greenOffset,
                          int blueOffset) {
  // The whole result depends on the luma alone: the channel lines and the finish curve fold into one
  // table per channel, indexed by luma.
  const LookupTable finish = toneCurveTable(kColorizeFinish);
  LumaTables t;
  for (int l = 0; l < 256; ++l) {
    // Example: redGain 200 and l = 128 give 25600 >> 8 = 100, plus the offset, clamped and then
    // passed through the finish curve.
    t.red[l] = finish[clampByte(redOffset + ((redGain * l) >> 8))];
    t.green[l] = finish[clampByte(greenOffset + ((greenGain * l) >> 8))];
    t.blue[l] = finish[clampByte(blueOffset + ((blueGain * l) >> 8))];
  }
  return t;
}

void colorizeByLuma(FilterBitmap& bitmap, int redGain, int greenGain, int blueGain, int redOffset,
                    int greenOffset, int blueOffset) {
  applyLumaTables(bitmap, kLumaWeights,
                  colorizeTables(redGain, greenGain, blueGain, redOffset, greenOffset, blueOffset));
}

LumaTables tintTables(ColorWord tint) {
  LumaTables t;
  const int tR = redOf(tint), tG = greenOf(tint), tB = blueOf(tint);
  for (int v = 0; v < 256; ++v) {
    // The float quotient truncates, so v = 255 gives exactly the tint's channel value, while v =
    // 128 and tR = 200 give 100.
    t.red[v] = static_cast<uint8_t>(static_cast<float>(v * tR) / 255.0f);
    t.green[v] = static_cast<uint8_t>(static_cast<float>(v * tG) / 255.0f);
    t.blue[v] = static_cast<uint8_t>(static_cast<float>(v * tB) / 255.0f);
  }
  return t;
}

int tintMixWeight(float strength) {
  // 38 for strength 0.85. Held to 0..256 so every result lies between the pixel's value and the grey's.
  const float weight = (1.0f - strength) * 256.0f;
  // A NaN strength fails both comparisons and yields 0.
  return weight >= 256.0f ? 256 : weight > 0.0f ? static_cast<int>(weight) : 0;
}

void tintTone(FilterBitmap& bitmap, ColorWord tint, float strength) {
  const LumaTables t = tintTables(tint);
  mixWithLumaTables(bitmap, tintMixWeight(strength), t.red.data(), t.green.data(), t.blue.data());
}

bool computeAutoLevelTables(ChannelTables& tables, const FilterBitmap& bitmap) {
  return computeAutoLevelTables(tables, bitmap.view());
}

bool computeAutoLevelTables(ChannelTables& tables, const PixelView& pixels) {
  // The test on an empty view comes first, because channelLimits requires pixels.
  if (pixels.pixelCount() == 0) return false;
  std::array<Limits, 3> limits = channelLimits(pixels, 1.0);
  // Highs are drawn before lows; both use the limits found at a 1 percent threshold.
  drawHighsTogether(limits[0].high, limits[1].high, limits[2].high);
  drawLowsTogether(limits[0].low, limits[1].low, limits[2].low);
  for (int c = 0; c < 3; ++c) {
    // When a later channel fails, the blocks of earlier channels have already been overwritten.
    if (!stretchTable(limits[c], tables.data() + 256 * c)) return false;
  }
  return true;
}

std::optional<LookupTable> combinedAutoLevelTable(const PixelView& pixels) {
  if (pixels.pixelCount() == 0) return std::nullopt;
  // One histogram of all three channels' values; the share is still taken of the pixel count, not of
  // the three counts per pixel.
  LookupTable table;
  // A threshold of 0.5 percent, against 1 percent for the per-channel levels.
  if (!stretchTable(combinedLimits(pixels, 0.5), table.data())) return std::nullopt;
  return table;
}

void autoLevelsCombined(FilterBitmap& bitmap) {
  // With no pixels, or too many levels lost, the bitmap is left untouched.
  if (const auto table = combinedAutoLevelTable(bitmap.view())) applyLookupTable(bitmap, *table);
}

LookupTable toneCurveTable(CurvePoints points) {
  ToneCurveSet set;
  initToneCurves(set, 1);
  fillCurveSet(set, 0, points);
  buildToneCurveTables(set);
  LookupTable table;
  copyToneCurveTable(set, 0, table);
  return table;
}

void applyToneCurve(FilterBitmap& bitmap, CurvePoints points) {
  applyLookupTable(bitmap, toneCurveTable(points));
}

ChannelTables channelAndMasterCurveTables(CurvePoints red, CurvePoints green, CurvePoints blue,
                                          CurvePoints master) {
  // The master curve is applied after each channel's curve, exactly as in
  // applyChannelAndMasterCurves, but the tables are returned rather than applied.
  return composedTables(channelCurveTables(red, green, blue), channelTablesOf(toneCurveTable(master)));
}

void applyChannelCurves(FilterBitmap& bitmap, CurvePoints red, CurvePoints green, CurvePoints blue) {
  applyChannelTables(bitmap, channelCurveTables(red, green, blue));
}

void applyChannelAndMasterCurves(FilterBitmap& bitmap, CurvePoints red, CurvePoints green, CurvePoints blue,
                                 CurvePoints master) {
  applyChannelAndMasterTables(bitmap, channelCurveTables(red, green, blue), toneCurveTable(master));
}

std::optional<LookupTable> enhanceCurveTable(EnhanceLevel level) {
  switch (level) {
    case EnhanceLevel::Bright1:
      return toneCurveTable(kBright1);
    case EnhanceLevel::Bright2:
      return toneCurveTable(kBright2);
    case EnhanceLevel::Contrast1:
      return toneCurveTable(kContrast1);
    default:
      return std::nullopt;  // None, Contrast2 and values outside the enumeration have no curve
  }
}

void applyEnhanceCurve(FilterBitmap& bitmap, EnhanceLevel level) {
  if (const auto table = enhanceCurveTable(level)) applyLookupTable(bitmap, *table);
}

}  // namespace quilt
