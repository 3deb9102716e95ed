#include "model/filters/effects.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "model/filters/curve_presets.h"
#include "model/filters/pixel_ops.h"
#include "model/filters/table_passes.h"
#include "platform/core/log.h"

namespace quilt {

namespace {

constexpr size_t kMaxPosterStops = 8;
static_assert(kMaxPosterStops <= kMaxBandColours);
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

// What an effect chain comes down to: per-channel tables (its enhance curve, a contrast, auto levels, a
// preset's curves), composed into one set, and at most one step after them that mixes the channels. It
// runs as one pass over the pixels.
class EffectPass {
 public:
  enum class Step { None, WeightedSum, LumaMix, ColourBands };

  // Each channel through `tables` after what was added before.
  void add(const ChannelTables& tables) { leading_ = leading_ ? composedTables(*leading_, tables) : tables; }
  void add(const std::optional<LookupTable>& table) {
    if (table) add(channelTablesOf(*table));
  }
  // Then each pixel becomes the colour its weighted sum looks up.
  void thenWeightedSum(ChannelWeights weights, const LumaTables& colours) {
    step_ = Step::WeightedSum;
    weights_ = weights;
    colours_ = colours;
  }
  // Then each pixel becomes the colour of the band its weighted sum falls in.
  void thenColourBands(ChannelWeights weights, const ColourBands& bands) {
    step_ = Step::ColourBands;
    weights_ = weights;
    bands_ = bands;
  }
  // Then each pixel is mixed with the colour its luma looks up (weight in 1/256).
  void thenLumaMix(int weight, const LumaTables& colours) {
    step_ = Step::LumaMix;
    mixWeight_ = weight;
    colours_ = colours;
  }

  // Reads the pixels and writes the result. With nothing to do, pixels read from elsewhere are copied
  // and pixels in place are left as they are.
  void run(PassPixels pixels) const {
    const ChannelTables* first = leading_ ? &*leading_ : nullptr;
    switch (step_) {
      case Step::None:
        if (first) {
          applyTablesToChannels(pixels, first->data(), first->data() + 256, first->data() + 512);
        } else if (pixels.in != pixels.out) {
          copyOpaque(pixels);
        }
        break;
      case Step::WeightedSum:
        applyTablesToWeightedSum(pixels, weights_, colours_.red.data(), colours_.green.data(),
                                 colours_.blue.data(), first);
        break;
      case Step::LumaMix:
        mixWithLumaTables(pixels, mixWeight_, colours_.red.data(), colours_.green.data(),
                          colours_.blue.data(), first);
        break;
      case Step::ColourBands:
        applyColourBands(pixels, weights_, bands_, first);
        break;
    }
  }

 private:
  std::optional<ChannelTables> leading_;
  Step step_ = Step::None;
  ChannelWeights weights_ = kLumaWeights;
  LumaTables colours_{};
  int mixWeight_ = 0;
  ColourBands bands_{};
};

EffectPass enhanceFirst(EnhanceLevel enhance) {
  EffectPass pass;
  pass.add(enhanceCurveTable(enhance));
  return pass;
}

EffectPass weightedSumAfterEnhance(EnhanceLevel enhance, ChannelWeights weights, const LumaTables& colours) {
  EffectPass pass = enhanceFirst(enhance);
  pass.thenWeightedSum(weights, colours);
  return pass;
}

EffectPass lumaMixAfterEnhance(EnhanceLevel enhance, int weight, const LumaTables& colours) {
  EffectPass pass = enhanceFirst(enhance);
  pass.thenLumaMix(weight, colours);
  return pass;
}

EffectPass curvePresetPass(unsigned preset, EnhanceLevel enhance) {
  EffectPass pass = enhanceFirst(enhance);
  if (preset < kCurvePresetCount) pass.add(curvePresetTables(preset));
  return pass;
}

EffectPass colorizePass(int redGain, int greenGain, int blueGain, EnhanceLevel enhance) {
  return weightedSumAfterEnhance(enhance, kLumaWeights,
                                 colorizeTables(redGain, greenGain, blueGain, 0, 0, 0));
}

// Contrast, then grey by the mean.
EffectPass highContrastGrayPass(EnhanceLevel enhance) {
  EffectPass pass = enhanceFirst(enhance);
  pass.add(contrastTable(kContrastAmount));
  pass.thenWeightedSum(kMeanWeights, greyTables());
  return pass;
}

// Contrast and sepia only: this look has no enhance curve.
EffectPass sepiaContrastPass() {
  EffectPass pass;
  pass.add(contrastTable(kContrastAmount));
  pass.thenWeightedSum(kLumaWeights, sepiaTables());
  return pass;
}

EffectPass autoLevelsPass(const PixelView& input, EnhanceLevel enhance) {
  EffectPass pass;
  ChannelTables levels;
  if (computeAutoLevelTables(levels, input)) pass.add(levels);
  pass.add(enhanceCurveTable(enhance));
  return pass;
}

// Auto levels of all channels together, the enhance curve, then each pixel becomes the stop of its luma
// band: index = luma * count / 256 (at most 8 stops; none leaves the levelled and enhanced picture).
// With `sortStops` the stops are first ordered darkest first.
EffectPass posterizePass(const PixelView& input, std::span<const ColorWord> stops, bool sortStops,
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
  EffectPass pass;
  pass.add(combinedAutoLevelTable(input));
  pass.add(enhanceCurveTable(enhance));
  if (count == 0) return pass;
  ColourBands bands;
  std::copy_n(list.begin(), count, bands.colours.begin());
  const float band = 256.0f / static_cast<float>(count);
  for (int l = 0; l < 256; ++l)
    bands.bandOfSum[l] =
        static_cast<uint8_t>(std::min(static_cast<size_t>(static_cast<float>(l) / band), count - 1));
  pass.thenColourBands(kLumaWeights, bands);
  return pass;
}

// The pass of an effect chain; auto levels read their histograms from `input`.
EffectPass effectPass(const PixelView& input, PhotoEffect effect, int subEffect, EnhanceLevel enhance) {
  if (effect >= kFirstPresetEffect && effect <= kLastPresetEffect) {
    return curvePresetPass(
        kPresetOfEffect[static_cast<size_t>(enumIndex(effect) - enumIndex(kFirstPresetEffect))], enhance);
  }
  switch (effect) {
    case PhotoEffect::BW2:
      return weightedSumAfterEnhance(enhance, kLumaWeights, greyTables());
    case PhotoEffect::Sepia2:
      return weightedSumAfterEnhance(enhance, kLumaWeights, sepiaTables());
    case PhotoEffect::Cyan:
      return colorizePass(128, 255, 255, enhance);
    case PhotoEffect::Yellow:
      return colorizePass(255, 255, 128, enhance);
    case PhotoEffect::Magenta:
      return colorizePass(255, 148, 235, enhance);
    case PhotoEffect::Poster:
      return posterizePass(input, rowOf(kPosterStops, subEffect, effect), true, enhance);
    case PhotoEffect::Antique:
      return lumaMixAfterEnhance(enhance, kSepiaBlendWeight, sepiaTables());
    case PhotoEffect::Autocolor:
      return autoLevelsPass(input, enhance);
    case PhotoEffect::BW:
      return subEffect == 1 ? highContrastGrayPass(enhance)
                            : weightedSumAfterEnhance(enhance, kLumaWeights, greyTables());
    case PhotoEffect::Sepia:
      return subEffect == 1 ? sepiaContrastPass()
                            : weightedSumAfterEnhance(enhance, kLumaWeights, sepiaTables());
    case PhotoEffect::Tint:
      return lumaMixAfterEnhance(enhance, tintMixWeight(kTintStrength),
                                 tintTables(rowOf(kTintColors, subEffect, effect)));
    case PhotoEffect::Segmentation:
      return posterizePass(input, rowOf(kSegmentationStops, subEffect, effect), true, enhance);
    default:  // "None", "Random" (resolved by the cell before it gets here) and values outside the
              // enumeration
      return enhanceFirst(enhance);
  }
}

}  // namespace

void applyAutoLevelsEffect(FilterBitmap& bitmap, EnhanceLevel enhance) {
  autoLevelsPass(bitmap.view(), enhance).run(inPlace(bitmap));
}

void applyPosterizeEffect(FilterBitmap& bitmap, std::span<const ColorWord> stops, bool sortStops,
                          EnhanceLevel enhance) {
  posterizePass(bitmap.view(), stops, sortStops, enhance).run(inPlace(bitmap));
}

void applyEffectChain(FilterBitmap& bitmap, PhotoEffect effect, int subEffect, EnhanceLevel enhance) {
  effectPass(bitmap.view(), effect, subEffect, enhance).run(inPlace(bitmap));
}

tl::expected<gfx::ImagePtr, std::string> filteredImage(const gfx::ImagePtr& photo, PhotoEffect effect,
                                                       int subEffect, EnhanceLevel enhance) {
  if (!photo) return tl::unexpected(std::string("no image"));
  const std::optional<PixelView> stored = viewOfImage(*photo);
  if (!stored) {
    auto bitmap = bitmapFromImage(photo);
    if (!bitmap) return tl::unexpected(bitmap.error());
    applyEffectChain(*bitmap, effect, subEffect, enhance);
    return imageFromBitmap(std::move(*bitmap));
  }
  // The layouts agree: the pass reads the photo's pixels and writes the new bitmap's, with no copy first.
  auto bitmap = unfilledBitmap(stored->width, stored->height, photo->scale());
  if (!bitmap) return tl::unexpected(bitmap.error());
  effectPass(*stored, effect, subEffect, enhance)
      .run({stored->pixels, bitmap->pixels.data(), stored->pixelCount()});
  return imageFromBitmap(std::move(*bitmap));
}

}  // namespace quilt
