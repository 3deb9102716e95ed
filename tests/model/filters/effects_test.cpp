#include "model/filters/effects.h"

#include <gtest/gtest.h>

#include "model/filters/pixel_ops.h"
#include "tests/model/filters/filter_test_images.h"

namespace quilt {
namespace {

using testing::colourfulBitmap;
using testing::greyRamp;
using testing::Rgb;
using testing::rgbOf;
using testing::rowBitmap;

FilterBitmap chained(PhotoEffect effect, int subEffect, EnhanceLevel enhance,
                     FilterBitmap b = colourfulBitmap()) {
  applyEffectChain(b, effect, subEffect, enhance);
  return b;
}

// Pixel (3, 5) of the colourful bitmap is (62, 80, 184), luma 86. Values worked out by hand from the
// filter rules, independently of the stored fixtures.
struct SpotCheck {
  PhotoEffect effect;
  int subEffect;
  EnhanceLevel enhance;
  Rgb expected;
  const char* why;
};

TEST(EffectChain, HandComputedPixels) {
  const SpotCheck checks[] = {
      {PhotoEffect::BW2, 0, EnhanceLevel::None, {86, 86, 86}, "grey by luma"},
      {PhotoEffect::Sepia2, 0, EnhanceLevel::None, {111, 86, 61}, "sepia: L + 25, L, L - 25"},
      {PhotoEffect::Antique, 0, EnhanceLevel::None, {82, 82, 133}, "150/256 colour + 106/256 sepia"},
      {PhotoEffect::BW, 1, EnhanceLevel::None, {91, 91, 91}, "contrast 1.05 gives (0, 31, 243), mean 91"},
      {PhotoEffect::Sepia, 1, EnhanceLevel::None, {70, 45, 20}, "contrast then sepia of luma 45"},
      {PhotoEffect::Tint, 0, EnhanceLevel::None, {52, 80, 156}, "green tint, weight 38/256"},
      {PhotoEffect::CrossProcess,
       0,
       EnhanceLevel::None,
       {26, 64, 175},
       "blue line 0:20-255:235 gives 175 at 184"},
      {PhotoEffect::Poster,
       0,
       EnhanceLevel::None,
       {30, 111, 232},
       "luma 86 is the second band; the picture already spans 0-255"},
      {PhotoEffect::Autocolor,
       0,
       EnhanceLevel::None,
       {55, 84, 202},
       "red limits 15..230: 62 is the 47th level left, 55"},
  };
  const FilterBitmap source = colourfulBitmap();
  ASSERT_EQ(rgbOf(source.pixel(3, 5)), (Rgb{62, 80, 184}));
  for (const SpotCheck& c : checks) {
    EXPECT_EQ(rgbOf(chained(c.effect, c.subEffect, c.enhance).pixel(3, 5)), c.expected)
        << "effect " << enumIndex(c.effect) << "/" << c.subEffect << ": " << c.why;
  }
  // Black and white ends of a poster take the darkest and the brightest stop after sorting.
  const FilterBitmap poster = chained(PhotoEffect::Poster, 0, EnhanceLevel::None);
  EXPECT_EQ(rgbOf(poster.pixel(0, 0)), (Rgb{2, 10, 0}));
  EXPECT_EQ(rgbOf(poster.pixel(15, 15)), (Rgb{255, 255, 255}));
}

bool samePixels(const FilterBitmap& a, const FilterBitmap& b) {
  return a.pixels == b.pixels;
}

TEST(EffectChain, EnhanceZeroWithoutEffectKeepsThePixels) {
  EXPECT_TRUE(samePixels(chained(PhotoEffect::None, 0, EnhanceLevel::None), colourfulBitmap()));
}

TEST(EffectChain, EqualChains) {
  for (EnhanceLevel enhance :
       {EnhanceLevel::None, EnhanceLevel::Bright1, EnhanceLevel::Bright2, EnhanceLevel::Contrast1}) {
    SCOPED_TRACE(enumIndex(enhance));
    EXPECT_TRUE(
        samePixels(chained(PhotoEffect::Vintage, 0, enhance), chained(PhotoEffect::Dream, 0, enhance)))
        << "Vintage and Dream share a preset";
    EXPECT_TRUE(samePixels(chained(PhotoEffect::Random, 0, enhance), chained(PhotoEffect::None, 0, enhance)))
        << "Random reaching here is enhance only";
    EXPECT_TRUE(
        samePixels(chained(static_cast<PhotoEffect>(31), 0, enhance), chained(PhotoEffect::None, 0, enhance)))
        << "unknown effect";
    EXPECT_TRUE(
        samePixels(chained(static_cast<PhotoEffect>(-1), 0, enhance), chained(PhotoEffect::None, 0, enhance)))
        << "unknown effect";
    EXPECT_TRUE(samePixels(chained(PhotoEffect::Sepia, 1, enhance),
                           chained(PhotoEffect::Sepia, 1, EnhanceLevel::None)))
        << "sepia contrast ignores enhance";
  }
  EXPECT_FALSE(samePixels(chained(PhotoEffect::None, 0, EnhanceLevel::Bright1),
                          chained(PhotoEffect::None, 0, EnhanceLevel::None)));
}

// Chains run their leading curves in the same pass as the look after them; the result must be that of
// the curve on its own followed by the look.
TEST(EffectChain, EnhanceCurveActsAsIfRunFirstOnItsOwn) {
  for (EnhanceLevel level : {EnhanceLevel::Bright1, EnhanceLevel::Bright2, EnhanceLevel::Contrast1}) {
    for (PhotoEffect effect : allEnumValues<PhotoEffect>()) {
      for (int sub : {0, 1, 2}) {
        // Posterizing levels the picture first; the contrast sepia has no curve.
        if (effect == PhotoEffect::Poster || effect == PhotoEffect::Segmentation ||
            (effect == PhotoEffect::Sepia && sub == 1))
          continue;
        SCOPED_TRACE(::testing::Message()
                     << enumIndex(effect) << "/" << sub << " enhance " << enumIndex(level));
        FilterBitmap expected = colourfulBitmap();
        if (effect == PhotoEffect::Autocolor) {
          applyEffectChain(expected, effect, sub, EnhanceLevel::None);  // auto levels, then the curve
          applyEnhanceCurve(expected, level);
        } else {
          applyEnhanceCurve(expected, level);
          applyEffectChain(expected, effect, sub, EnhanceLevel::None);
        }
        EXPECT_TRUE(samePixels(chained(effect, sub, level), expected));
      }
    }
  }
}

TEST(EffectChain, EnhanceFourIsEnhanceZeroForEveryEffect) {
  for (PhotoEffect effect : allEnumValues<PhotoEffect>()) {
    EXPECT_TRUE(
        samePixels(chained(effect, 0, EnhanceLevel::Contrast2), chained(effect, 0, EnhanceLevel::None)))
        << enumIndex(effect);
  }
}

TEST(EffectChain, SubEffectOutsideItsTableTakesTheFirstRow) {
  for (PhotoEffect effect : {PhotoEffect::Poster, PhotoEffect::Tint, PhotoEffect::Segmentation}) {
    for (int sub : {-1, 16, 1000}) {
      EXPECT_TRUE(
          samePixels(chained(effect, sub, EnhanceLevel::None), chained(effect, 0, EnhanceLevel::None)))
          << enumIndex(effect) << "/" << sub;
    }
  }
  // BW and Sepia have two variants: anything but 1 is the plain one.
  EXPECT_TRUE(samePixels(chained(PhotoEffect::BW, 5, EnhanceLevel::None),
                         chained(PhotoEffect::BW, 0, EnhanceLevel::None)));
  EXPECT_TRUE(samePixels(chained(PhotoEffect::Sepia, -3, EnhanceLevel::None),
                         chained(PhotoEffect::Sepia, 0, EnhanceLevel::None)));
  EXPECT_FALSE(samePixels(chained(PhotoEffect::BW, 1, EnhanceLevel::None),
                          chained(PhotoEffect::BW, 0, EnhanceLevel::None)));
}

TEST(EffectChain, TinySizesAndFlatPictures) {
  const Rgb flat{128, 128, 128};
  for (PhotoEffect effect : allEnumValues<PhotoEffect>()) {
    SCOPED_TRACE(enumIndex(effect));
    FilterBitmap empty;
    applyEffectChain(empty, effect, 0, EnhanceLevel::Bright1);  // nothing to do, nothing read
    EXPECT_TRUE(empty.pixels.empty());
    FilterBitmap one = chained(effect, 0, EnhanceLevel::Bright2, rowBitmap({{200, 30, 90}}));
    EXPECT_EQ(one.pixels.size(), 4u);
    EXPECT_EQ(one.pixels[3], 255);
    // A flat grey picture comes out flat (one colour everywhere).
    FilterBitmap grey = chained(effect, 0, EnhanceLevel::None, testing::repeatedBitmap({{flat, 64}}));
    for (int x = 1; x < grey.width; ++x) ASSERT_EQ(grey.pixel(x, 0), grey.pixel(0, 0));
  }
}

TEST(AutoLevelsEffect, FlatGreyOnlyGetsTheEnhanceCurve) {
  const FilterBitmap grey = testing::repeatedBitmap({{{128, 128, 128}, 100}});
  FilterBitmap b = grey;
  applyAutoLevelsEffect(b, EnhanceLevel::None);
  EXPECT_TRUE(samePixels(b, grey));
  FilterBitmap enhanced = grey;
  applyAutoLevelsEffect(enhanced, EnhanceLevel::Bright2);
  FilterBitmap expected = grey;
  applyEnhanceCurve(expected, EnhanceLevel::Bright2);
  EXPECT_TRUE(samePixels(enhanced, expected));
  EXPECT_NE(enhanced.pixel(0, 0), grey.pixel(0, 0));
}

TEST(AutoLevelsEffect, StretchesTwoGreysToBlackAndWhite) {
  FilterBitmap b = testing::repeatedBitmap({{{50, 50, 50}, 50}, {{200, 200, 200}, 50}});
  applyAutoLevelsEffect(b, EnhanceLevel::None);
  EXPECT_EQ(rgbOf(b.pixel(0, 0)), (Rgb{0, 0, 0}));
  EXPECT_EQ(rgbOf(b.pixel(99, 0)), (Rgb{255, 255, 255}));
}

constexpr ColorWord kBlack = colorWord(0, 0, 0);

// Bands of a posterized grey ramp: with black and white present the combined auto levels change
// nothing, so band = luma * count / 256 of the ramp value.
TEST(PosterizeEffect, BandsByLuma) {
  const ColorWord stops[] = {colorWord(10, 0, 0), colorWord(0, 90, 0), colorWord(0, 0, 250),
                             colorWord(250, 250, 250)};
  FilterBitmap b = greyRamp();
  applyPosterizeEffect(b, stops, false, EnhanceLevel::None);
  EXPECT_EQ(b.pixel(0, 0), stops[0]);
  EXPECT_EQ(b.pixel(63, 0), stops[0]);
  EXPECT_EQ(b.pixel(64, 0), stops[1]);
  EXPECT_EQ(b.pixel(127, 0), stops[1]);
  EXPECT_EQ(b.pixel(128, 0), stops[2]);
  EXPECT_EQ(b.pixel(191, 0), stops[2]);
  EXPECT_EQ(b.pixel(192, 0), stops[3]);
  EXPECT_EQ(b.pixel(255, 0), stops[3]);

  const ColorWord three[] = {colorWord(1, 1, 1), colorWord(2, 2, 2), colorWord(3, 3, 3)};
  FilterBitmap c = greyRamp();
  applyPosterizeEffect(c, three, false, EnhanceLevel::None);
  EXPECT_EQ(c.pixel(85, 0), three[0]);  // 85 * 3 / 256 = 0.996
  EXPECT_EQ(c.pixel(86, 0), three[1]);
  EXPECT_EQ(c.pixel(170, 0), three[1]);
  EXPECT_EQ(c.pixel(171, 0), three[2]);
}

TEST(PosterizeEffect, ExchangeSortByLuma) {
  const ColorWord x = colorWord(100, 100, 100), y = colorWord(110, 95, 100);  // both luma 100
  ASSERT_EQ(luma(x), 100);
  ASSERT_EQ(luma(y), 100);
  const ColorWord dark = colorWord(50, 50, 50), light = colorWord(250, 250, 250);
  auto bands = [](std::span<const ColorWord> stops, bool sort) {
    FilterBitmap b = greyRamp();
    applyPosterizeEffect(b, stops, sort, EnhanceLevel::None);
    return std::array<ColorWord, 4>{b.pixel(10, 0), b.pixel(70, 0), b.pixel(130, 0), b.pixel(200, 0)};
  };
  // No darker stop after the pair: x stays before y, even though a brighter stop moves past them.
  const ColorWord kept[] = {light, x, y, light};
  EXPECT_EQ(bands(kept, true), (std::array<ColorWord, 4>{x, y, light, light}));
  // A darker stop after both: exchanged with x first, it leaves x behind y.
  const ColorWord swapped[] = {x, y, dark, light};
  EXPECT_EQ(bands(swapped, true), (std::array<ColorWord, 4>{dark, y, x, light}));
  // No sorting: stored order.
  EXPECT_EQ(bands(swapped, false), (std::array<ColorWord, 4>{x, y, dark, light}));
}

TEST(PosterizeEffect, StopCountLimits) {
  // Without stops the picture keeps its auto-levelled, enhanced pixels.
  FilterBitmap none = greyRamp();
  applyPosterizeEffect(none, {}, true, EnhanceLevel::None);
  EXPECT_TRUE(samePixels(none, greyRamp()));
  // More than eight stops: the first eight, in bands of 32.
  std::array<ColorWord, 10> many;
  for (int i = 0; i < 10; ++i) many[i] = colorWord(i * 20, 0, 0);
  FilterBitmap b = greyRamp();
  applyPosterizeEffect(b, many, false, EnhanceLevel::None);
  EXPECT_EQ(b.pixel(31, 0), many[0]);
  EXPECT_EQ(b.pixel(32, 0), many[1]);
  EXPECT_EQ(b.pixel(255, 0), many[7]);
  EXPECT_NE(b.pixel(255, 0), kBlack);
}

TEST(PosterizeEffect, FlatGreySkipsTheStretch) {
  // Grey 100 alone: the combined auto levels refuse, so luma 100 stays in the second band.
  const ColorWord stops[] = {colorWord(1, 1, 1), colorWord(2, 2, 2), colorWord(3, 3, 3), colorWord(4, 4, 4)};
  FilterBitmap b = testing::repeatedBitmap({{{100, 100, 100}, 30}});
  applyPosterizeEffect(b, stops, true, EnhanceLevel::None);
  EXPECT_EQ(b.pixel(0, 0), stops[1]);
}

}  // namespace
}  // namespace quilt
