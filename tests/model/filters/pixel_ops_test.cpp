/*
 * Checks exact pixel values from the single-pass colour operations: luma weights, the colour word
 * layout, lookup and channel tables, grey, contrast, sepia, colorize, tint, tone curves, enhance
 * levels and curve presets. Each test builds a fresh bitmap with the shared test images, applies
 * one operation in place and compares the result with hand-traced numbers. The grey ramp holds
 * grey v at x = v, so reading a pixel back shows what the operation's table did to v; a one-row
 * bitmap is used for a few chosen colours.
 */
#include "model/filters/pixel_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/filters/curve_presets.h"
#include "tests/model/filters/filter_test_images.h"

namespace quilt {
namespace {

using testing::greyRamp;
using testing::Rgb;
using testing::rgbOf;
using testing::rowBitmap;

// What a table-like operation did to each grey value: the red channel of the ramp's pixel v.
int rampValue(const FilterBitmap& ramp, int v) {
  return redOf(ramp.pixel(v, 0));
}

// Takes the bitmap by value so a temporary can be passed straight in, and reads only the first
// pixel; it is meant for one-pixel rows.
Rgb only(FilterBitmap b) {
  return rgbOf(b.pixel(0, 0));
}

// The three primaries give 76 + 149 + 29 = 254, yet white must come out 255 and every grey v must
// give v, so the loop over all greys guards the rounding as well as the weights.
TEST(Luma, WeightsSumToOne) {
  EXPECT_EQ(luma(255, 255, 255), 255);
  EXPECT_EQ(luma(0, 0, 0), 0);
  EXPECT_EQ(luma(255, 0, 0), 76);
  EXPECT_EQ(luma(0, 255, 0), 149);
  EXPECT_EQ(luma(0, 0, 255), 29);
  for (int v = 0; v < 256; ++v) ASSERT_EQ(luma(v, v, v), v);
  // The same colour gives grey 86 in the Grey test below.
  EXPECT_EQ(luma(colorWord(62, 80, 184)), 86);
}

TEST(ColorWords, Layout) {
  const ColorWord w = colorWord(1, 2, 3);
  // The unused top byte is 0xFF and red sits in bits 16 to 23.
  EXPECT_EQ(w, 0xFF010203u);  // the images' own layout
  uint8_t bytes[4];
  storeWord(bytes, w);
  EXPECT_EQ(bytes[0], 3);  // B, G, R, X in memory
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(bytes[3], 255);
}

// A single table maps all three channels alike; here it inverts, so (10, 20, 30) becomes (245,
// 235, 225).
TEST(LookupTables, OneTableAndChannelTables) {
  LookupTable invert;
  for (int v = 0; v < 256; ++v) invert[v] = static_cast<uint8_t>(255 - v);
  FilterBitmap b = rowBitmap({{10, 20, 30}});
  b.pixels[3] = 0;  // whatever the unused byte held, it comes back 255
  applyLookupTable(b, invert);
  EXPECT_EQ(only(b), (Rgb{245, 235, 225}));
  EXPECT_EQ(b.pixels[3], 255);

  // The channel tables are one array of 768 entries: red at 0, green at 256 and blue at 512, so
  // red halves, green inverts and blue is always 7.
  ChannelTables tables;
  for (int v = 0; v < 256; ++v) {
    tables[v] = static_cast<uint8_t>(v / 2);
    tables[256 + v] = static_cast<uint8_t>(255 - v);
    tables[512 + v] = 7;
  }
  FilterBitmap c = rowBitmap({{10, 20, 30}});
  applyChannelTables(c, tables);
  EXPECT_EQ(only(c), (Rgb{5, 235, 7}));

  // Channel tables first give (5, 235, 7), then the inverting master gives (250, 20, 248); the
  // other order would give (122, 20, 7).
  FilterBitmap d = rowBitmap({{10, 20, 30}});
  applyChannelAndMasterTables(d, tables, invert);
  EXPECT_EQ(only(d), (Rgb{250, 20, 248}));  // master after channel
}

TEST(Grey, ByLumaAndByMean) {
  FilterBitmap a = rowBitmap({{62, 80, 184}, {255, 0, 0}});
  grayscaleByLuma(a);
  EXPECT_EQ(rgbOf(a.pixel(0, 0)), (Rgb{86, 86, 86}));
  EXPECT_EQ(rgbOf(a.pixel(1, 0)), (Rgb{76, 76, 76}));
  // The mean truncates: 255 + 255 + 254 = 764, and 764 / 3 = 254.67 gives 254.
  FilterBitmap m = rowBitmap({{10, 20, 31}, {255, 255, 254}});
  grayscaleByMean(m);
  EXPECT_EQ(rgbOf(m.pixel(0, 0)), (Rgb{20, 20, 20}));  // 61 / 3
  EXPECT_EQ(rgbOf(m.pixel(1, 0)), (Rgb{254, 254, 254}));
}

TEST(Contrast, TableOfTheLibraryAmount) {
  // Every grey up to 65 clips to 0 and every grey from 190 clips to 255; 127 stays and 128 becomes
  // 129.
  FilterBitmap ramp = greyRamp();
  applyContrast(ramp, 1.05f);
  for (int v = 0; v <= 65; ++v) EXPECT_EQ(rampValue(ramp, v), 0) << v;
  const std::pair<int, int> points[] = {{66, 2}, {100, 72}, {127, 127}, {128, 129}, {150, 174}, {189, 254}};
  for (const auto& [v, out] : points) EXPECT_EQ(rampValue(ramp, v), out) << v;
  for (int v = 190; v < 256; ++v) EXPECT_EQ(rampValue(ramp, v), 255) << v;
}

TEST(Contrast, NegativeAmountsFlattenWithoutInverting) {
  FilterBitmap half = greyRamp();
  applyContrast(half, -0.5f);
  EXPECT_EQ(rampValue(half, 0), 64);  // -127 + 63.5 = -63.5, cut to -63
  EXPECT_EQ(rampValue(half, 255), 191);
  for (int v = 1; v < 256; ++v) ASSERT_GE(rampValue(half, v), rampValue(half, v - 1)) << v;
  FilterBitmap over = greyRamp();
  applyContrast(over, -1.5f);  // a slope below zero would turn the picture over: it stops at grey
  for (int v = 0; v < 256; ++v) ASSERT_EQ(rampValue(over, v), 127) << v;
}

TEST(Sepia, ToneFromLuma) {
  // The chosen greys sit where the clamps begin: red is luma + 25 held to 255, green is luma, blue
  // is luma - 25 held to 0, so 24 gives (49, 24, 0) and 230 gives (255, 230, 205).
  FilterBitmap b = rowBitmap({{10, 10, 10},
                              {24, 24, 24},
                              {25, 25, 25},
                              {229, 229, 229},
                              {230, 230, 230},
                              {255, 255, 255},
                              {62, 80, 184}});
  sepiaTone(b);
  const Rgb expected[] = {{35, 10, 0},     {49, 24, 0},     {50, 25, 0},  {254, 229, 204},
                          {255, 230, 205}, {255, 255, 230}, {111, 86, 61}};
  for (int x = 0; x < b.width; ++x) EXPECT_EQ(rgbOf(b.pixel(x, 0)), expected[x]) << x;
}

TEST(Sepia, BlendWithTheOwnColour) {
  FilterBitmap b = rowBitmap({{200, 100, 50}, {255, 255, 255}, {0, 0, 0}});
  // Each channel mixes 150/256 of its own value with 106/256 of the sepia value; for red, 200 *
  // 150 + 149 * 106 = 45794, and 45794 >> 8 = 178.
  sepiaBlend(b);
  EXPECT_EQ(rgbOf(b.pixel(0, 0)), (Rgb{178, 109, 70}));   // luma 124, sepia (149, 124, 99)
  EXPECT_EQ(rgbOf(b.pixel(1, 0)), (Rgb{255, 255, 244}));  // (150 * 255 + 106 * 230) >> 8
  EXPECT_EQ(rgbOf(b.pixel(2, 0)), (Rgb{10, 0, 0}));       // sepia of black is (25, 0, 0)
}

TEST(Colorize, LinesOfTheLumaThenTheFinishCurve) {
  // Grey 129 under the cyan gains: R = 128 * 129 >> 8 = 64 and G = B = 255 * 129 >> 8 = 128; the finish
  // curve takes 64 to 85 and 128 to 162.
  FilterBitmap b = rowBitmap({{129, 129, 129}});
  colorizeByLuma(b, 128, 255, 255, 0, 0, 0);
  EXPECT_EQ(only(b), (Rgb{85, 162, 162}));
  // Offsets beyond the byte range are held to it before the curve.
  FilterBitmap c = rowBitmap({{100, 100, 100}});
  colorizeByLuma(c, 0, 0, 0, 300, -5, 64);
  EXPECT_EQ(only(c), (Rgb{255, 0, 85}));
  // Negative gains shift arithmetically (toward minus infinity): 1 + (-100 >> 8) = 0, not 1.
  FilterBitmap d = rowBitmap({{100, 100, 100}});
  colorizeByLuma(d, -1, -256, 0, 1, 0, 192);
  EXPECT_EQ(only(d), (Rgb{0, 0, 220}));
  // Red comes out -1 + 1 = 0, and the curve keeps 1 at 1, so a shift rounding toward zero would
  // show as red 1 rather than 0.
  const CurvePoint finish[] = {{0, 0}, {192, 220}, {255, 255}};
  ASSERT_EQ(toneCurveTable(finish)[1], 1);
}

TEST(Tint, MixesATintedGreyIn) {
  FilterBitmap b = rowBitmap({{200, 100, 50}, {0, 0, 0}});
  // Red: 200 + (-200 * 38 >> 8) = 200 - 30 = 170; blue: 50 + (-1900 >> 8) = 50 - 8 = 42.
  tintTone(b, colorWord(0, 255, 0), 0.85f);
  // Luma 124, tinted grey (0, 124, 0), weight 38/256, shifts rounding toward minus infinity.
  EXPECT_EQ(rgbOf(b.pixel(0, 0)), (Rgb{170, 103, 42}));
  EXPECT_EQ(rgbOf(b.pixel(1, 0)), (Rgb{0, 0, 0}));
}

TEST(Tint, PixelsEqualToTheirTintedGreyStay) {
  // Under a white tint each grey's tinted grey is itself, so the mix changes nothing.
  FilterBitmap ramp = greyRamp();
  tintTone(ramp, colorWord(255, 255, 255), 0.85f);
  EXPECT_EQ(ramp.pixels, greyRamp().pixels);
}

// Strength -1 acts as 0 and mixes the tinted grey in whole; 1, 2 and NaN all leave the pixel as it
// was.
TEST(Tint, StrengthIsHeldToZeroToOne) {
  const FilterBitmap source = rowBitmap({{200, 100, 50}});
  FilterBitmap full = source;
  tintTone(full, colorWord(0, 255, 0), -1.0f);  // all tinted grey
  EXPECT_EQ(only(full), (Rgb{0, 124, 0}));
  for (float strength : {1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()}) {
    FilterBitmap none = source;
    tintTone(none, colorWord(0, 255, 0), strength);
    EXPECT_EQ(only(none), only(source)) << strength;
  }
}

TEST(CurveOperations, ChannelAndMasterIsMasterAfterChannel) {
  const CurvePoint red[] = {{0, 0}, {100, 160}, {255, 255}};
  const CurvePoint green[] = {{0, 40}, {255, 200}};
  const CurvePoint blue[] = {{20, 0}, {128, 100}, {200, 255}};
  const CurvePoint master[] = {{0, 30}, {90, 60}, {255, 230}};
  // The fused call must equal the two separate passes; at grey 0 the red curve gives 0 and the
  // master takes 0 to 30.
  FilterBitmap both = greyRamp();
  applyChannelAndMasterCurves(both, red, green, blue, master);
  FilterBitmap steps = greyRamp();
  applyChannelCurves(steps, red, green, blue);
  applyToneCurve(steps, master);
  EXPECT_EQ(both.pixels, steps.pixels);
  EXPECT_EQ(rgbOf(both.pixel(0, 0)).r, 30);
}

TEST(CurveOperations, EnhanceLevels) {
  auto enhanced = [](EnhanceLevel level) {
    FilterBitmap b = greyRamp();
    applyEnhanceCurve(b, level);
    return b;
  };
  // None, Contrast2 and the out-of-range values 5 and -1 all leave the ramp unchanged.
  for (EnhanceLevel level : {EnhanceLevel::None, EnhanceLevel::Contrast2, static_cast<EnhanceLevel>(5),
                             static_cast<EnhanceLevel>(-1)})
    EXPECT_EQ(enhanced(level).pixels, greyRamp().pixels) << enumIndex(level);
  // Bright1 raises 192 to 208 and Bright2 lowers 64 to 48, while every level checked in the loop
  // below keeps 0 and 255 fixed.
  EXPECT_EQ(rampValue(enhanced(EnhanceLevel::Bright1), 192), 208);
  EXPECT_EQ(rampValue(enhanced(EnhanceLevel::Bright2), 64), 48);
  EXPECT_EQ(rampValue(enhanced(EnhanceLevel::Contrast1), 32), 16);
  EXPECT_EQ(rampValue(enhanced(EnhanceLevel::Contrast1), 223), 239);
  for (EnhanceLevel level : {EnhanceLevel::Bright1, EnhanceLevel::Bright2, EnhanceLevel::Contrast1}) {
    EXPECT_EQ(rampValue(enhanced(level), 0), 0);
    EXPECT_EQ(rampValue(enhanced(level), 255), 255);
  }
}

TEST(CurvePresets, NumbersAboveTheTableChangeNothing) {
  // Preset numbers from 20 up, as far as the largest unsigned value tried, leave the bitmap as it
  // was.
  for (unsigned preset : {20u, 21u, 4000000000u}) {
    FilterBitmap b = testing::colourfulBitmap();
    applyCurvePreset(b, preset);
    EXPECT_EQ(b.pixels, testing::colourfulBitmap().pixels) << preset;
  }
}

// A preset without a master curve passes each channel through its control points exactly.
TEST(CurvePresets, ChannelCurvesMeetTheirPoints) {
  // Channel 0 is red, 1 green and 2 blue, as read back below; x is the grey fed in and y the value
  // the preset's curve must give at that point.
  struct Check {
    unsigned preset;
    int channel;
    int x, y;
  };
  const Check checks[] = {
      {0, 0, 56, 22},    {0, 0, 210, 255},  {0, 0, 240, 255},  {0, 1, 208, 226},  {0, 2, 0, 20},
      {0, 2, 255, 235},  {4, 0, 0, 28},     {4, 0, 107, 130},  {4, 2, 128, 112},  {5, 2, 40, 140},
      {6, 1, 123, 135},  {7, 2, 255, 193},  {10, 0, 239, 255}, {10, 1, 12, 0},    {10, 1, 5, 0},
      {10, 1, 252, 233}, {12, 0, 29, 56},   {12, 2, 255, 176}, {17, 0, 16, 67},   {17, 2, 64, 70},
      {18, 0, 225, 255}, {18, 1, 167, 211}, {19, 2, 32, 11},   {19, 0, 255, 252},
  };
  for (const Check& c : checks) {
    FilterBitmap ramp = greyRamp();
    applyCurvePreset(ramp, c.preset);
    const ColorWord p = ramp.pixel(c.x, 0);
    const int got = c.channel == 0 ? redOf(p) : c.channel == 1 ? greenOf(p) : blueOf(p);
    EXPECT_EQ(got, c.y) << "preset " << c.preset << " channel " << c.channel << " at " << c.x;
  }
}

TEST(CurvePresets, MasterCurveRunsAfterTheChannelCurve) {
  // Preset 8: red 0:0 78:76 93:113 204:194 255:255, then master 0:0 77:96 255:255. Red 78 becomes 76,
  // and the master curve of 76 lies just below its point 77:96.
  const CurvePoint master[] = {{0, 0}, {77, 96}, {255, 255}};
  // The expected red is read from the same master table that the preset should apply after its red
  // curve.
  const LookupTable m = toneCurveTable(master);
  FilterBitmap ramp = greyRamp();
  applyCurvePreset(ramp, 8);
  EXPECT_EQ(redOf(ramp.pixel(78, 0)), m[76]);
  EXPECT_EQ(redOf(ramp.pixel(0, 0)), 0);
  EXPECT_EQ(blueOf(ramp.pixel(11, 0)), 0);  // blue starts at 11:0
  EXPECT_EQ(redOf(ramp.pixel(255, 0)), 255);
}

}  // namespace
}  // namespace quilt
