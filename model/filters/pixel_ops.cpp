#include "model/filters/pixel_ops.h"

#include <algorithm>

#include "model/filters/table_passes.h"

namespace quilt {

namespace {

inline int clampByte(int v) {
  return std::clamp(v, 0, 255);
}

LookupTable identityTable() {
  LookupTable t;
  for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(v);
  return t;
}

// Three byte tables indexed by luma, one per output channel.
struct LumaTables {
  LookupTable red, green, blue;
};

void applyLumaTables(FilterBitmap& bitmap, const LumaTables& t) {
  applyTablesToWeightedSum(bitmap, kLumaWeights, t.red.data(), t.green.data(), t.blue.data());
}

// The sepia colour of each luma.
LumaTables sepiaTables() {
  LumaTables t;
  for (int l = 0; l < 256; ++l) {
    t.red[l] = static_cast<uint8_t>(std::min(l + 25, 255));
    t.green[l] = static_cast<uint8_t>(l);
    t.blue[l] = static_cast<uint8_t>(std::max(l - 25, 0));
  }
  return t;
}

using Histogram = std::array<uint64_t, 256>;

// Counts of the R, G and B values of every pixel. Even and odd pixels count into separate tables
// first, so that neighbours with equal values do not wait on each other's increments.
std::array<Histogram, 3> channelHistograms(const FilterBitmap& bitmap) {
  // Channel c of even pixels counts at c, of odd pixels at 3 + c.
  std::array<std::array<uint32_t, 256>, 6> partial{};
  std::array<Histogram, 3> sums{};
  const uint8_t* p = bitmap.pixels.data();
  const uint8_t* const end = p + bitmap.pixels.size();
  // The 32-bit partial counts are emptied into the sums before they could overflow.
  constexpr size_t kChunkPixels = size_t{1} << 30;
  while (p != end) {
    const uint8_t* const chunkEnd = p + std::min<size_t>(static_cast<size_t>(end - p), 4 * kChunkPixels);
    for (; p + 8 <= chunkEnd; p += 8) {
      ++partial[0][p[0]];
      ++partial[1][p[1]];
      ++partial[2][p[2]];
      ++partial[3][p[4]];
      ++partial[4][p[5]];
      ++partial[5][p[6]];
    }
    if (p != chunkEnd) {
      ++partial[0][p[0]];
      ++partial[1][p[1]];
      ++partial[2][p[2]];
      p += 4;
    }
    for (int c = 0; c < 3; ++c) {
      for (int v = 0; v < 256; ++v) sums[c][v] += partial[c][v] + partial[3 + c][v];
    }
    partial = {};
  }
  return sums;
}

// The running-share test of the auto levels: share of values so far, in percent, above the threshold.
bool exceeds(uint64_t runningCount, uint64_t pixelCount, double thresholdPercent) {
  const float share = static_cast<float>(runningCount) / static_cast<float>(pixelCount);
  return static_cast<double>(share) * 100.0 > thresholdPercent;
}

struct Limits {
  int low = 0;
  int high = 255;
};

// low: first value from the bottom where the values so far exceed the threshold share of the pixels;
// high: likewise from the top. pixelCount must not be 0.
Limits findLimits(const Histogram& histogram, uint64_t pixelCount, double thresholdPercent) {
  Limits limits;
  uint64_t running = 0;
  for (int v = 0; v < 256; ++v) {
    running += histogram[v];
    if (exceeds(running, pixelCount, thresholdPercent)) {
      limits.low = v;
      break;
    }
  }
  running = 0;
  for (int v = 255; v >= 0; --v) {
    running += histogram[v];
    if (exceeds(running, pixelCount, thresholdPercent)) {
      limits.high = v;
      break;
    }
  }
  return limits;
}

// The stretch from low..high onto 0..255: the n = low + (255 - high) output levels that get lost are
// spread evenly over the range and skipped. False when more than 230 levels would be lost.
bool stretchTable(Limits limits, uint8_t* table) {
  const int n = limits.low + (255 - limits.high);
  if (n > 230) return false;
  if (n <= 0) {
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(v);
    return true;
  }
  std::array<bool, 256> skipped{};
  for (int k = 0; k < n; ++k) {
    const float share = static_cast<float>(k + 1) / static_cast<float>(n + 1);
    skipped[static_cast<int>(static_cast<double>(share) * 256.0)] = true;
  }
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

void fillCurveSet(ToneCurveSet& set, int channel, CurvePoints points) {
  setToneCurvePointCount(set, channel, static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    setToneCurvePoint(set, channel, static_cast<int>(i), points[i].x, points[i].y);
  }
}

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

constexpr CurvePoint kColorizeFinish[] = {{0, 0}, {192, 220}, {255, 255}};
constexpr CurvePoint kBright1[] = {{0, 0}, {192, 208}, {255, 255}};
constexpr CurvePoint kBright2[] = {{0, 0}, {64, 48}, {255, 255}};
constexpr CurvePoint kContrast1[] = {{0, 0}, {32, 16}, {223, 239}, {255, 255}};

}  // namespace

void applyLookupTable(FilterBitmap& bitmap, const LookupTable& table) {
  applyTablesToChannels(bitmap, table.data(), table.data(), table.data());
}

void applyChannelTables(FilterBitmap& bitmap, const ChannelTables& tables) {
  applyTablesToChannels(bitmap, tables.data(), tables.data() + 256, tables.data() + 512);
}

void applyChannelAndMasterTables(FilterBitmap& bitmap, const ChannelTables& tables,
                                 const LookupTable& master) {
  // master(channel(v)) folded into one table per channel: one pass, one lookup per channel.
  ChannelTables combined;
  for (int i = 0; i < 768; ++i) combined[i] = master[tables[i]];
  applyChannelTables(bitmap, combined);
}

void grayscaleByLuma(FilterBitmap& bitmap) {
  const LookupTable identity = identityTable();
  applyTablesToWeightedSum(bitmap, kLumaWeights, identity.data(), identity.data(), identity.data());
}

void grayscaleByMean(FilterBitmap& bitmap) {
  const LookupTable identity = identityTable();
  applyTablesToWeightedSum(bitmap, kMeanWeights, identity.data(), identity.data(), identity.data());
}

void applyContrast(FilterBitmap& bitmap, float amount) {
  LookupTable table;
  for (int v = 0; v < 256; ++v) {
    const int d = v - 127;
    int e = static_cast<int>(static_cast<float>(d) + static_cast<float>(d) * amount);
    if (amount < 0 && v <= 126 && e >= 1) {
      table[v] = 127;  // a flattening amount stops at grey instead of turning dark values light
      continue;
    }
    if (amount < 0 && v >= 128 && e < 0) e = 0;
    table[v] = static_cast<uint8_t>(clampByte(e + 127));
  }
  applyLookupTable(bitmap, table);
}

void sepiaTone(FilterBitmap& bitmap) {
  applyLumaTables(bitmap, sepiaTables());
}

void sepiaBlend(FilterBitmap& bitmap) {
  // (150 * x + 106 * s) >> 8 is x + ((s - x) * 106 >> 8): the pixel mixed with 106/256 of its sepia.
  const LumaTables t = sepiaTables();
  mixWithLumaTables(bitmap, 106, t.red.data(), t.green.data(), t.blue.data());
}

void colorizeByLuma(FilterBitmap& bitmap, int redGain, int greenGain, int blueGain, int redOffset,
                    int greenOffset, int blueOffset) {
  // The whole result depends on the luma alone: the channel lines and the finish curve fold into one
  // table per channel, indexed by luma.
  const LookupTable finish = toneCurveTable(kColorizeFinish);
  LumaTables t;
  for (int l = 0; l < 256; ++l) {
    t.red[l] = finish[clampByte(redOffset + ((redGain * l) >> 8))];
    t.green[l] = finish[clampByte(greenOffset + ((greenGain * l) >> 8))];
    t.blue[l] = finish[clampByte(blueOffset + ((blueGain * l) >> 8))];
  }
  applyLumaTables(bitmap, t);
}

void tintTone(FilterBitmap& bitmap, ColorWord tint, float strength) {
  // The tinted grey of each luma, per channel.
  LumaTables t;
  const int tR = redOf(tint), tG = greenOf(tint), tB = blueOf(tint);
  for (int v = 0; v < 256; ++v) {
    t.red[v] = static_cast<uint8_t>(static_cast<float>(v * tR) / 255.0f);
    t.green[v] = static_cast<uint8_t>(static_cast<float>(v * tG) / 255.0f);
    t.blue[v] = static_cast<uint8_t>(static_cast<float>(v * tB) / 255.0f);
  }
  // Weight of the tinted grey in 1/256: 38 for strength 0.85. Held to 0..256 so every result lies
  // between the pixel's value and the grey's.
  const float weight = (1.0f - strength) * 256.0f;
  const int w = weight >= 256.0f ? 256 : weight > 0.0f ? static_cast<int>(weight) : 0;
  mixWithLumaTables(bitmap, w, t.red.data(), t.green.data(), t.blue.data());
}

bool computeAutoLevelTables(ChannelTables& tables, const FilterBitmap& bitmap) {
  if (bitmap.pixels.empty()) return false;
  const std::array<Histogram, 3> histograms = channelHistograms(bitmap);
  const uint64_t pixelCount = bitmap.pixelCount();
  Limits limits[3];
  for (int c = 0; c < 3; ++c) limits[c] = findLimits(histograms[c], pixelCount, 1.0);
  drawHighsTogether(limits[0].high, limits[1].high, limits[2].high);
  drawLowsTogether(limits[0].low, limits[1].low, limits[2].low);
  for (int c = 0; c < 3; ++c) {
    if (!stretchTable(limits[c], tables.data() + 256 * c)) return false;
  }
  return true;
}

void autoLevelsCombined(FilterBitmap& bitmap) {
  if (bitmap.pixels.empty()) return;
  // One histogram of all three channels' values.
  const std::array<Histogram, 3> channels = channelHistograms(bitmap);
  Histogram histogram;
  for (int v = 0; v < 256; ++v) histogram[v] = channels[0][v] + channels[1][v] + channels[2][v];
  // The share is still taken of the pixel count, not of the three counts per pixel.
  LookupTable table;
  if (!stretchTable(findLimits(histogram, bitmap.pixelCount(), 0.5), table.data())) return;
  applyLookupTable(bitmap, table);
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

void applyChannelCurves(FilterBitmap& bitmap, CurvePoints red, CurvePoints green, CurvePoints blue) {
  applyChannelTables(bitmap, channelCurveTables(red, green, blue));
}

void applyChannelAndMasterCurves(FilterBitmap& bitmap, CurvePoints red, CurvePoints green, CurvePoints blue,
                                 CurvePoints master) {
  applyChannelAndMasterTables(bitmap, channelCurveTables(red, green, blue), toneCurveTable(master));
}

void applyEnhanceCurve(FilterBitmap& bitmap, EnhanceLevel level) {
  switch (level) {
    case EnhanceLevel::Bright1:
      applyToneCurve(bitmap, kBright1);
      break;
    case EnhanceLevel::Bright2:
      applyToneCurve(bitmap, kBright2);
      break;
    case EnhanceLevel::Contrast1:
      applyToneCurve(bitmap, kContrast1);
      break;
    default:
      break;  // None, Contrast2 and values outside the enumeration have no curve
  }
}

}  // namespace quilt
