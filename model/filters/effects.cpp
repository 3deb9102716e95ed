#include "model/filters/effects.h"

#include <algorithm>
#include <array>
#include <utility>

#include "model/filters/curve_presets.h"
#include "model/filters/pixel_ops.h"
#include "model/filters/table_passes.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

constexpr size_t kMaxPosterStops = 8;
constexpr float kTintStrength = 0.85f;
constexpr float kContrastAmount = 1.05f;

using StopRow = std::array<ColorWord, 4>;

constexpr std::array<StopRow, 7> kPosterStops = {{
    {colorWord(30, 111, 232), colorWord(2, 10, 0), colorWord(251, 34, 65), colorWord(255, 255, 255)},
    {colorWord(187, 240, 227), colorWord(2, 10, 0), colorWord(246, 28, 98), colorWord(178, 205, 161)},
    {colorWord(30, 111, 232), colorWord(2, 10, 0), colorWord(192, 237, 220), colorWord(247, 241, 242)},
    {colorWord(0, 254, 254), colorWord(2, 10, 0), colorWord(253, 162, 3), colorWord(23, 0, 255)},
    {colorWord(2, 10, 0), colorWord(183, 129, 34), colorWord(225, 201, 241), colorWord(236, 255, 252)},
    {colorWord(20, 26, 39), colorWord(160, 158, 93), colorWord(177, 204, 241), colorWord(241, 248, 254)},
    {colorWord(30, 38, 55), colorWord(69, 90, 141), colorWord(191, 215, 237), colorWord(241, 248, 254)},
}};

constexpr std::array<StopRow, 16> kSegmentationStops = {{
    {colorWord(30, 111, 232), colorWord(2, 10, 0), colorWord(251, 34, 65), colorWord(255, 255, 255)},
    {colorWord(0, 224, 249), colorWord(2, 10, 0), colorWord(53, 34, 251), colorWord(248, 242, 247)},
    {colorWord(54, 37, 242), colorWord(2, 10, 0), colorWord(239, 223, 181), colorWord(240, 243, 248)},
    {colorWord(187, 240, 227), colorWord(2, 10, 0), colorWord(246, 28, 98), colorWord(178, 205, 161)},
    {colorWord(30, 111, 232), colorWord(2, 10, 0), colorWord(192, 237, 220), colorWord(247, 241, 242)},
    {colorWord(0, 254, 254), colorWord(2, 10, 0), colorWord(253, 162, 3), colorWord(23, 0, 255)},
    {colorWord(2, 10, 0), colorWord(183, 129, 34), colorWord(225, 201, 241), colorWord(236, 255, 252)},
    {colorWord(2, 10, 0), colorWord(187, 204, 0), colorWord(207, 172, 246), colorWord(78, 221, 253)},
    {colorWord(2, 10, 0), colorWord(14, 0, 255), colorWord(242, 176, 11), colorWord(2, 253, 254)},
    {colorWord(20, 26, 39), colorWord(48, 137, 228), colorWord(167, 196, 233), colorWord(223, 239, 253)},
    {colorWord(20, 26, 39), colorWord(160, 158, 93), colorWord(177, 204, 241), colorWord(241, 248, 254)},
    {colorWord(30, 38, 55), colorWord(69, 90, 141), colorWord(191, 215, 237), colorWord(241, 248, 254)},
    {colorWord(47, 47, 47), colorWord(33, 129, 246), colorWord(57, 206, 166), colorWord(8, 202, 255)},
    {colorWord(47, 47, 47), colorWord(79, 80, 78), colorWord(151, 158, 167), colorWord(183, 184, 182)},
    {colorWord(0, 5, 4), colorWord(129, 68, 28), colorWord(103, 105, 106), colorWord(208, 198, 251)},
    {colorWord(0, 5, 4), colorWord(147, 152, 254), colorWord(253, 213, 130), colorWord(245, 213, 248)},
}};

constexpr std::array<ColorWord, 4> kTintColors = {colorWord(0, 255, 0), colorWord(0, 0, 255),
                                                  colorWord(255, 0, 255), colorWord(255, 0, 0)};

// Curve preset of the colour-look effects, "Corss Process" to "Hefe" in effect order.
constexpr PhotoEffect kFirstPresetEffect = PhotoEffect::CrossProcess;
constexpr PhotoEffect kLastPresetEffect = PhotoEffect::Hefe;
constexpr std::array<unsigned, 17> kPresetOfEffect = {0, 4, 16, 11, 13, 12, 6,  7, 10,
                                                      8, 9, 4,  15, 5,  17, 18, 19};
static_assert(kPresetOfEffect.size() == enumIndex(kLastPresetEffect) - enumIndex(kFirstPresetEffect) + 1);

// The row of a sub-effect table; a sub-effect outside the table takes row 0.
template <typename Table>
const auto& rowOf(const Table& table, int subEffect, PhotoEffect effect) {
  if (subEffect < 0 || static_cast<size_t>(subEffect) >= table.size()) {
    core::log("effect %d has no sub-effect %d; using 0", enumIndex(effect), subEffect);
    return table[0];
  }
  return table[static_cast<size_t>(subEffect)];
}

// Each pixel becomes the stop of its luma band: index = luma * count / 256.
void posterizeByLuma(FilterBitmap& bitmap, std::span<const ColorWord> stops) {
  const size_t count = stops.size();
  LookupTable red, green, blue;
  const float band = 256.0f / static_cast<float>(count);
  for (int l = 0; l < 256; ++l) {
    const ColorWord stop = stops[std::min(static_cast<size_t>(static_cast<float>(l) / band), count - 1)];
    red[l] = static_cast<uint8_t>(redOf(stop));
    green[l] = static_cast<uint8_t>(greenOf(stop));
    blue[l] = static_cast<uint8_t>(blueOf(stop));
  }
  applyTablesToWeightedSum(bitmap, kLumaWeights, red.data(), green.data(), blue.data());
}

}  // namespace

void applyEnhanceEffect(FilterBitmap& bitmap, EnhanceLevel enhance) {
  applyEnhanceCurve(bitmap, enhance);
}

void applyGrayscaleEffect(FilterBitmap& bitmap, EnhanceLevel enhance) {
  applyEnhanceCurve(bitmap, enhance);
  grayscaleByLuma(bitmap);
}

void applySepiaEffect(FilterBitmap& bitmap, EnhanceLevel enhance) {
  applyEnhanceCurve(bitmap, enhance);
  sepiaTone(bitmap);
}

void applySepiaBlendEffect(FilterBitmap& bitmap, EnhanceLevel enhance) {
  applyEnhanceCurve(bitmap, enhance);
  sepiaBlend(bitmap);
}

void applyCurvePresetEffect(FilterBitmap& bitmap, unsigned preset, EnhanceLevel enhance) {
  applyEnhanceCurve(bitmap, enhance);
  applyCurvePreset(bitmap, preset);
}

void applyColorizeEffect(FilterBitmap& bitmap, int redGain, int greenGain, int blueGain, int redOffset,
                         int greenOffset, int blueOffset, EnhanceLevel enhance) {
  applyEnhanceCurve(bitmap, enhance);
  colorizeByLuma(bitmap, redGain, greenGain, blueGain, redOffset, greenOffset, blueOffset);
}

void applyTintEffect(FilterBitmap& bitmap, ColorWord tint, float strength, EnhanceLevel enhance) {
  applyEnhanceCurve(bitmap, enhance);
  tintTone(bitmap, tint, strength);
}

void applyHighContrastGrayEffect(FilterBitmap& bitmap, EnhanceLevel enhance) {
  applyEnhanceCurve(bitmap, enhance);
  applyContrast(bitmap, kContrastAmount);
  grayscaleByMean(bitmap);
}

void applySepiaContrastEffect(FilterBitmap& bitmap) {
  applyContrast(bitmap, kContrastAmount);
  sepiaTone(bitmap);
}

void applyAutoLevelsEffect(FilterBitmap& bitmap, EnhanceLevel enhance) {
  ChannelTables tables;
  if (computeAutoLevelTables(tables, bitmap)) applyChannelTables(bitmap, tables);
  applyEnhanceCurve(bitmap, enhance);
}

void applyPosterizeEffect(FilterBitmap& bitmap, std::span<const ColorWord> stops, bool sortStops,
                          EnhanceLevel enhance) {
  std::array<ColorWord, kMaxPosterStops> list{};
  const size_t count = std::min(stops.size(), kMaxPosterStops);
  std::copy_n(stops.begin(), count, list.begin());
  if (sortStops && count > 1) {
    // Exchange sort by luma, darkest first; stops of equal luma are not exchanged with each other.
    for (size_t i = 0; i + 1 < count; ++i) {
      for (size_t j = i + 1; j < count; ++j) {
        if (luma(list[i]) > luma(list[j])) std::swap(list[i], list[j]);
      }
    }
  }
  autoLevelsCombined(bitmap);
  applyEnhanceCurve(bitmap, enhance);
  if (count > 0) posterizeByLuma(bitmap, std::span<const ColorWord>(list.data(), count));
}

void applyEffectChain(FilterBitmap& bitmap, PhotoEffect effect, int subEffect, EnhanceLevel enhance) {
  if (effect >= kFirstPresetEffect && effect <= kLastPresetEffect) {
    applyCurvePresetEffect(
        bitmap, kPresetOfEffect[static_cast<size_t>(enumIndex(effect) - enumIndex(kFirstPresetEffect))],
        enhance);
    return;
  }
  switch (effect) {
    case PhotoEffect::BW2:
      applyGrayscaleEffect(bitmap, enhance);
      break;
    case PhotoEffect::Sepia2:
      applySepiaEffect(bitmap, enhance);
      break;
    case PhotoEffect::Cyan:
      applyColorizeEffect(bitmap, 128, 255, 255, 0, 0, 0, enhance);
      break;
    case PhotoEffect::Yellow:
      applyColorizeEffect(bitmap, 255, 255, 128, 0, 0, 0, enhance);
      break;
    case PhotoEffect::Magenta:
      applyColorizeEffect(bitmap, 255, 148, 235, 0, 0, 0, enhance);
      break;
    case PhotoEffect::Poster:
      applyPosterizeEffect(bitmap, rowOf(kPosterStops, subEffect, effect), true, enhance);
      break;
    case PhotoEffect::Antique:
      applySepiaBlendEffect(bitmap, enhance);
      break;
    case PhotoEffect::Autocolor:
      applyAutoLevelsEffect(bitmap, enhance);
      break;
    case PhotoEffect::BW:
      if (subEffect == 1) {
        applyHighContrastGrayEffect(bitmap, enhance);
      } else {
        applyGrayscaleEffect(bitmap, enhance);
      }
      break;
    case PhotoEffect::Sepia:
      if (subEffect == 1) {
        applySepiaContrastEffect(bitmap);
      } else {
        applySepiaEffect(bitmap, enhance);
      }
      break;
    case PhotoEffect::Tint:
      applyTintEffect(bitmap, rowOf(kTintColors, subEffect, effect), kTintStrength, enhance);
      break;
    case PhotoEffect::Segmentation:
      applyPosterizeEffect(bitmap, rowOf(kSegmentationStops, subEffect, effect), true, enhance);
      break;
    default:  // "None", "Random" (resolved by the cell before it gets here) and values outside the
              // enumeration
      applyEnhanceEffect(bitmap, enhance);
      break;
  }
}

}  // namespace quilt
