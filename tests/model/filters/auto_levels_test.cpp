#include <gtest/gtest.h>

#include "model/filters/pixel_ops.h"
#include "tests/model/filters/filter_test_images.h"

namespace quilt {
namespace {

using testing::repeatedBitmap;
using testing::Rgb;
using testing::rgbOf;

int entry(const ChannelTables& t, int channel, int v) {
  return t[static_cast<size_t>(256 * channel + v)];
}

// The stretch of one channel starts exactly at `low` (0 there, 1 just above) and ends exactly at
// `high` (254 just below, 255 there).
void expectStretch(const ChannelTables& t, int channel, int low, int high) {
  SCOPED_TRACE(::testing::Message() << "channel " << channel << " " << low << ".." << high);
  for (int v = 0; v <= low; ++v) EXPECT_EQ(entry(t, channel, v), 0) << v;
  EXPECT_EQ(entry(t, channel, low + 1), 1);
  EXPECT_EQ(entry(t, channel, high - 1), 254);
  for (int v = high; v < 256; ++v) EXPECT_EQ(entry(t, channel, v), 255) << v;
  for (int v = 1; v < 256; ++v) EXPECT_GE(entry(t, channel, v), entry(t, channel, v - 1)) << v;
}

TEST(AutoLevelTables, FlatOrTinyPicturesAreRefused) {
  ChannelTables t;
  EXPECT_FALSE(computeAutoLevelTables(t, repeatedBitmap({{{128, 128, 128}, 50}})));
  EXPECT_FALSE(computeAutoLevelTables(t, repeatedBitmap({{{90, 90, 90}, 1}})));
  EXPECT_FALSE(computeAutoLevelTables(t, FilterBitmap{}));
  // Red 110..140 gives up 225 levels (allowed); green and blue at 125 are drawn only to 122..128 and
  // would give up 249: refused although red's table was fine.
  EXPECT_FALSE(computeAutoLevelTables(t, repeatedBitmap({{{110, 125, 125}, 50}, {{140, 125, 125}, 50}})));
  // A single coloured pixel is not flat: its channels' limits are drawn apart enough to stretch.
  EXPECT_TRUE(computeAutoLevelTables(t, repeatedBitmap({{{3, 200, 90}, 1}})));
}

TEST(AutoLevelTables, FullSpanGivesIdentity) {
  ChannelTables t;
  ASSERT_TRUE(computeAutoLevelTables(
      t, repeatedBitmap({{{0, 0, 0}, 5}, {{120, 60, 200}, 90}, {{255, 255, 255}, 5}})));
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) ASSERT_EQ(entry(t, c, v), v) << c << " " << v;
  }
}

TEST(AutoLevelTables, StretchSkipsEvenlySpreadLevels) {
  // Greys 50 and 200: low 50, high 200, n = 105 levels given up at 256 * k / 106 (2, 4, 7, ...).
  ChannelTables t;
  ASSERT_TRUE(computeAutoLevelTables(t, repeatedBitmap({{{50, 50, 50}, 50}, {{200, 200, 200}, 50}})));
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(entry(t, c, 49), 0);
    EXPECT_EQ(entry(t, c, 50), 0);
    EXPECT_EQ(entry(t, c, 51), 1);
    EXPECT_EQ(entry(t, c, 52), 3);
    EXPECT_EQ(entry(t, c, 53), 5);
    EXPECT_EQ(entry(t, c, 199), 254);
    EXPECT_EQ(entry(t, c, 200), 255);
  }
}

TEST(AutoLevelTables, OnePercentMustBeExceeded) {
  // One pixel in a hundred at 0 is exactly 1 %: not enough; with the pixel at 10 it is 2 %.
  ChannelTables t;
  ASSERT_TRUE(computeAutoLevelTables(t, repeatedBitmap({{{0, 0, 0}, 1},
                                                        {{10, 10, 10}, 1},
                                                        {{128, 128, 128}, 96},
                                                        {{245, 245, 245}, 1},
                                                        {{255, 255, 255}, 1}})));
  for (int c = 0; c < 3; ++c) expectStretch(t, c, 10, 245);
}

TEST(AutoLevelTables, ChannelLimitsAreDrawnTogether) {
  // Limits found: red 50..200, green 40..210, blue 60..180.
  // Highs: green largest, red middle -> 200 + 10 / 2 = 205, blue smallest -> 180 + 25 / 2 = 192.
  // Lows: green smallest, red middle -> 50 - 10 / 2 = 45, blue largest -> 60 - 15 / 2 = 53.
  const FilterBitmap b = repeatedBitmap({{{50, 40, 60}, 100}, {{200, 210, 180}, 100}});
  ChannelTables t;
  ASSERT_TRUE(computeAutoLevelTables(t, b));
  expectStretch(t, 0, 45, 205);
  expectStretch(t, 1, 40, 210);
  expectStretch(t, 2, 53, 192);
}

// Each ranking row of the drawing together, with the limits it must give.
TEST(AutoLevelTables, RankingRows) {
  struct Row {
    Rgb low, high;            // per-channel limits found
    Rgb drawnLow, drawnHigh;  // after drawing together
  };
  const Row rows[] = {
      // highs r > g > b: red largest, green middle, blue smallest
      {{10, 10, 10}, {240, 220, 200}, {10, 10, 10}, {240, 230, 215}},
      // highs r > g, g <= b, r > b: red, blue, green
      {{10, 10, 10}, {240, 200, 220}, {10, 10, 10}, {240, 215, 230}},
      // highs r > g, g <= b, r <= b: blue, red, green
      {{10, 10, 10}, {220, 200, 240}, {10, 10, 10}, {230, 215, 240}},
      // highs r <= g, g > b, b > r: green, blue, red
      {{10, 10, 10}, {200, 240, 220}, {10, 10, 10}, {215, 240, 230}},
      // highs r <= g, g > b, b <= r: green, red, blue
      {{10, 10, 10}, {220, 240, 200}, {10, 10, 10}, {230, 240, 215}},
      // highs r <= g <= b: blue, green, red
      {{10, 10, 10}, {200, 220, 240}, {10, 10, 10}, {215, 230, 240}},
      // lows r < g < b: blue largest, green middle, red smallest
      {{10, 30, 50}, {240, 240, 240}, {10, 20, 35}, {240, 240, 240}},
      // lows r < g, g >= b, r < b: green, blue, red
      {{10, 50, 30}, {240, 240, 240}, {10, 35, 20}, {240, 240, 240}},
      // lows r < g, g >= b, r >= b: green, red, blue
      {{30, 50, 10}, {240, 240, 240}, {20, 35, 10}, {240, 240, 240}},
      // lows r >= g, g < b, b < r: red, blue, green
      {{50, 10, 30}, {240, 240, 240}, {35, 10, 20}, {240, 240, 240}},
      // lows r >= g, g < b, b >= r: blue, red, green
      {{30, 10, 50}, {240, 240, 240}, {20, 10, 35}, {240, 240, 240}},
      // lows r >= g >= b: red, green, blue
      {{50, 30, 10}, {240, 240, 240}, {35, 20, 10}, {240, 240, 240}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "low " << row.low << " high " << row.high);
    ChannelTables t;
    ASSERT_TRUE(computeAutoLevelTables(t, repeatedBitmap({{{row.low.r, row.low.g, row.low.b}, 50},
                                                          {{row.high.r, row.high.g, row.high.b}, 50}})));
    expectStretch(t, 0, row.drawnLow.r, row.drawnHigh.r);
    expectStretch(t, 1, row.drawnLow.g, row.drawnHigh.g);
    expectStretch(t, 2, row.drawnLow.b, row.drawnHigh.b);
  }
}

TEST(AutoLevelsCombined, SharesAreOfThePixelCount) {
  // 4 pixels in 1000 at 10: 12 values of 3000, but 1.2 % of the pixels, so low = 10 (high likewise 250).
  FilterBitmap b = repeatedBitmap({{{10, 10, 10}, 4}, {{128, 128, 128}, 992}, {{250, 250, 250}, 4}});
  autoLevelsCombined(b);
  EXPECT_EQ(rgbOf(b.pixel(0, 0)), (Rgb{0, 0, 0}));
  EXPECT_EQ(rgbOf(b.pixel(999, 0)), (Rgb{255, 255, 255}));
  EXPECT_NE(rgbOf(b.pixel(500, 0)), (Rgb{128, 128, 128}));
}

TEST(AutoLevelsCombined, FlatAndEmptyPicturesStay) {
  const FilterBitmap grey = repeatedBitmap({{{128, 128, 128}, 64}});
  FilterBitmap b = grey;
  autoLevelsCombined(b);
  EXPECT_EQ(b.pixels, grey.pixels);
  FilterBitmap empty;
  autoLevelsCombined(empty);
  EXPECT_TRUE(empty.pixels.empty());
}

}  // namespace
}  // namespace quilt
