#include "model/filters/table_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace quilt {
namespace {

FilterBitmap noise(int width, int height, std::mt19937& random) {
  FilterBitmap b = FilterBitmap::make(width, height);
  for (uint8_t& byte : b.pixels) byte = static_cast<uint8_t>(random());
  return b;
}

std::array<std::array<uint8_t, 256>, 3> randomTables(std::mt19937& random) {
  std::array<std::array<uint8_t, 256>, 3> t;
  for (auto& table : t) {
    for (uint8_t& entry : table) entry = static_cast<uint8_t>(random());
  }
  return t;
}

// Whatever path the processor takes, the result is the one-pixel-at-a-time result; sizes cover
// whole groups of 16 pixels, a tail, and less than one group.
TEST(TablePasses, MatchTheOnePixelPasses) {
  std::mt19937 random(7);
  for (const auto& [w, h] : {std::pair{16, 4}, std::pair{37, 3}, std::pair{5, 1}, std::pair{1, 1}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    const FilterBitmap source = noise(w, h, random);
    const auto t = randomTables(random);
    FilterBitmap fast = source, plain = source;
    applyTablesToChannels(fast, t[0].data(), t[1].data(), t[2].data());
    applyTablesToChannelsOneByOne(plain, t[0].data(), t[1].data(), t[2].data());
    EXPECT_EQ(fast.pixels, plain.pixels);
    for (ChannelWeights weights : {kLumaWeights, kMeanWeights, ChannelWeights{65536, 0, 0}}) {
      fast = source;
      plain = source;
      applyTablesToWeightedSum(fast, weights, t[0].data(), t[1].data(), t[2].data());
      applyTablesToWeightedSumOneByOne(plain, weights, t[0].data(), t[1].data(), t[2].data());
      EXPECT_EQ(fast.pixels, plain.pixels) << weights.red;
    }
    // Bands: any byte may name a band (only its lowest four bits count), with and without first tables.
    ColourBands bands;
    for (uint8_t& band : bands.bandOfSum) band = static_cast<uint8_t>(random());
    for (ColorWord& colour : bands.colours) colour = static_cast<ColorWord>(random());
    ChannelTables first;
    for (uint8_t& entry : first) entry = static_cast<uint8_t>(random());
    ChannelTables same;
    for (int c = 0; c < 3; ++c) std::copy(t[0].begin(), t[0].end(), same.begin() + 256 * c);
    for (const ChannelTables* tables : std::array<const ChannelTables*, 3>{nullptr, &first, &same}) {
      fast = source;
      plain = source;
      applyColourBands(inPlace(fast), kLumaWeights, bands, tables);
      applyColourBandsOneByOne(plain, kLumaWeights, bands, tables);
      EXPECT_EQ(fast.pixels, plain.pixels) << (tables ? "with first tables" : "");
    }
    // Bands of equal runs of 16 to 256 values (16 bands to one), which the wide pass takes from the
    // sum's high bits, and runs of 64 with one value moved, which it must look up.
    for (int shift = 4; shift <= 9; ++shift) {
      ColourBands runs = bands;
      for (int l = 0; l < 256; ++l) runs.bandOfSum[l] = static_cast<uint8_t>(l >> std::min(shift, 8));
      if (shift == 9) runs.bandOfSum[64] = 0;
      for (const ChannelTables* tables : std::array<const ChannelTables*, 2>{nullptr, &same}) {
        fast = source;
        plain = source;
        applyColourBands(inPlace(fast), kLumaWeights, runs, tables);
        applyColourBandsOneByOne(plain, kLumaWeights, runs, tables);
        EXPECT_EQ(fast.pixels, plain.pixels) << "runs of " << (1 << std::min(shift, 8));
      }
    }
    // Mixes: the even weights the wide pass mixes by pairs of bytes (2 to 254), the others it takes (up
    // to 127) and the ones it leaves to the plain pass.
    for (int weight : {0, 1, 2, 38, 99, 106, 127, 128, 200, 254, 255, 256}) {
      fast = source;
      plain = source;
      mixWithLumaTables(fast, weight, t[0].data(), t[1].data(), t[2].data());
      mixWithLumaTablesOneByOne(plain, weight, t[0].data(), t[1].data(), t[2].data());
      EXPECT_EQ(fast.pixels, plain.pixels) << weight;
    }
  }
}

// Tables that copy the weighted sum or give 0 (grey, tints of full primary colours), which the wide
// passes leave unlooked-up, give the one-pixel results too, with and without first tables; a table one
// entry away from copying is looked up as any other.
TEST(TablePasses, TablesThatCopyTheSumOrGiveZero) {
  std::mt19937 random(13);
  std::array<uint8_t, 256> copy, zero{}, nearlyCopy;
  for (int v = 0; v < 256; ++v) copy[v] = nearlyCopy[v] = static_cast<uint8_t>(v);
  nearlyCopy[200] = 201;
  const std::array<std::array<const uint8_t*, 3>, 5> tableSets = {{
      {copy.data(), copy.data(), copy.data()},
      {zero.data(), copy.data(), zero.data()},
      {copy.data(), zero.data(), copy.data()},
      {zero.data(), zero.data(), zero.data()},
      {copy.data(), nearlyCopy.data(), zero.data()},
  }};
  ChannelTables first;
  for (uint8_t& entry : first) entry = static_cast<uint8_t>(random());
  for (const auto& [w, h] : {std::pair{16, 4}, std::pair{37, 3}}) {
    const FilterBitmap source = noise(w, h, random);
    for (size_t k = 0; k < tableSets.size(); ++k) {
      const auto& t = tableSets[k];
      for (const ChannelTables* tables : std::array<const ChannelTables*, 2>{nullptr, &first}) {
        SCOPED_TRACE(::testing::Message()
                     << w << "x" << h << " tables " << k << (tables ? " after first" : ""));
        FilterBitmap fast = source, plain = source;
        applyTablesToWeightedSum(fast, kLumaWeights, t[0], t[1], t[2], tables);
        applyTablesToWeightedSumOneByOne(plain, kLumaWeights, t[0], t[1], t[2], tables);
        EXPECT_EQ(fast.pixels, plain.pixels);
        for (int weight : {2, 38, 254}) {
          fast = source;
          plain = source;
          mixWithLumaTables(fast, weight, t[0], t[1], t[2], tables);
          mixWithLumaTablesOneByOne(plain, weight, t[0], t[1], t[2], tables);
          EXPECT_EQ(fast.pixels, plain.pixels) << weight;
        }
      }
    }
  }
}

// A pass with first tables gives what the channel tables and then the pass give one after the other, on
// either path.
TEST(TablePasses, FirstTablesRunAsAPassOfTheirOwnBefore) {
  std::mt19937 random(11);
  for (const auto& [w, h] : {std::pair{16, 4}, std::pair{37, 3}, std::pair{5, 1}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    const FilterBitmap source = noise(w, h, random);
    const auto t = randomTables(random);
    const auto f = randomTables(random);
    ChannelTables first;
    for (int c = 0; c < 3; ++c) std::copy(f[c].begin(), f[c].end(), first.begin() + 256 * c);
    FilterBitmap fused = source, plainFused = source, twoPasses = source;
    applyTablesToChannelsOneByOne(twoPasses, f[0].data(), f[1].data(), f[2].data());
    const FilterBitmap afterFirst = twoPasses;
    applyTablesToWeightedSum(fused, kLumaWeights, t[0].data(), t[1].data(), t[2].data(), &first);
    applyTablesToWeightedSumOneByOne(plainFused, kLumaWeights, t[0].data(), t[1].data(), t[2].data(), &first);
    applyTablesToWeightedSumOneByOne(twoPasses, kLumaWeights, t[0].data(), t[1].data(), t[2].data());
    EXPECT_EQ(fused.pixels, twoPasses.pixels);
    EXPECT_EQ(plainFused.pixels, twoPasses.pixels);
    for (int weight : {38, 106, 200}) {
      fused = source;
      plainFused = source;
      twoPasses = afterFirst;
      mixWithLumaTables(fused, weight, t[0].data(), t[1].data(), t[2].data(), &first);
      mixWithLumaTablesOneByOne(plainFused, weight, t[0].data(), t[1].data(), t[2].data(), &first);
      mixWithLumaTablesOneByOne(twoPasses, weight, t[0].data(), t[1].data(), t[2].data());
      EXPECT_EQ(fused.pixels, twoPasses.pixels) << weight;
      EXPECT_EQ(plainFused.pixels, twoPasses.pixels) << weight;
    }
  }
}

// A picture as large as a photo is passed in parts at once, written straight into a new bitmap with
// streamed stores; the result is still the one-pixel result, the odd pixels at the end included.
TEST(TablePasses, PassesInPartsIntoANewBitmapMatchTheOnePixelPasses) {
  std::mt19937 random(17);
  const FilterBitmap source = noise(1501, 1500, random);  // 9 MB, and a count no group size divides
  const auto t = randomTables(random);
  ColourBands bands;
  for (uint8_t& band : bands.bandOfSum) band = static_cast<uint8_t>(random() % 5);
  for (ColorWord& colour : bands.colours) colour = static_cast<ColorWord>(random());
  ChannelTables first;
  for (uint8_t& entry : first) entry = static_cast<uint8_t>(random());
  FilterBitmap out = FilterBitmap::make(source.width, source.height);
  const PassPixels intoNew{source.pixels.data(), out.pixels.data(), source.pixelCount()};

  FilterBitmap plain = source;
  applyTablesToChannels(intoNew, t[0].data(), t[1].data(), t[2].data());
  applyTablesToChannelsOneByOne(plain, t[0].data(), t[1].data(), t[2].data());
  EXPECT_TRUE(out.pixels == plain.pixels) << "channels";
  plain = source;
  applyTablesToWeightedSum(intoNew, kLumaWeights, t[0].data(), t[1].data(), t[2].data(), &first);
  applyTablesToWeightedSumOneByOne(plain, kLumaWeights, t[0].data(), t[1].data(), t[2].data(), &first);
  EXPECT_TRUE(out.pixels == plain.pixels) << "weighted sum";
  plain = source;
  mixWithLumaTables(intoNew, 38, t[0].data(), t[1].data(), t[2].data(), &first);
  mixWithLumaTablesOneByOne(plain, 38, t[0].data(), t[1].data(), t[2].data(), &first);
  EXPECT_TRUE(out.pixels == plain.pixels) << "mix";
  plain = source;
  applyColourBands(intoNew, kLumaWeights, bands, &first);
  applyColourBandsOneByOne(plain, kLumaWeights, bands, &first);
  EXPECT_TRUE(out.pixels == plain.pixels) << "bands";
}

TEST(TablePasses, OnePixelMeaning) {
  std::array<uint8_t, 256> up, down, flat;
  for (int v = 0; v < 256; ++v) {
    up[v] = static_cast<uint8_t>(v);
    down[v] = static_cast<uint8_t>(255 - v);
    flat[v] = 9;
  }
  FilterBitmap b = FilterBitmap::make(17, 1);
  for (int x = 0; x < 17; ++x) b.setPixel(x, 0, colorWord(62, 80, 184) & 0x00FFFFFFu);  // unused byte 0
  FilterBitmap l = b;
  applyTablesToChannels(b, up.data(), down.data(), flat.data());
  applyTablesToWeightedSum(l, kLumaWeights, up.data(), down.data(), flat.data());
  for (int x = 0; x < 17; ++x) {
    EXPECT_EQ(b.pixel(x, 0), colorWord(62, 175, 9)) << x;
    EXPECT_EQ(l.pixel(x, 0), colorWord(86, 169, 9)) << x;  // luma 86
  }
  // Mix: luma 86 looks up (86, 169, 9); with weight 64: 62 + (24 * 64 >> 8) = 68,
  // 80 + (89 * 64 >> 8) = 102, 184 + (-175 * 64 >> 8) = 184 - 44 = 140.
  FilterBitmap m = FilterBitmap::make(17, 1);
  for (int x = 0; x < 17; ++x) m.setPixel(x, 0, colorWord(62, 80, 184) & 0x00FFFFFFu);
  mixWithLumaTables(m, 64, up.data(), down.data(), flat.data());
  for (int x = 0; x < 17; ++x) EXPECT_EQ(m.pixel(x, 0), colorWord(68, 102, 140)) << x;
  FilterBitmap all = FilterBitmap::make(1, 1);
  all.setPixel(0, 0, colorWord(62, 80, 184));
  mixWithLumaTables(all, 999, up.data(), down.data(), flat.data());  // held to 256: the looked-up colour
  EXPECT_EQ(all.pixel(0, 0), colorWord(86, 169, 9));
  FilterBitmap empty;
  applyTablesToChannels(empty, up.data(), up.data(), up.data());
  applyTablesToWeightedSum(empty, kMeanWeights, up.data(), up.data(), up.data());
  mixWithLumaTables(empty, 38, up.data(), up.data(), up.data());
  EXPECT_TRUE(empty.pixels.empty());
}

// A band pass is the weighted-sum pass whose tables hold each band's colour, on either path.
TEST(TablePasses, ColourBandsAreTheSumTablesOfTheirColours) {
  std::mt19937 random(13);
  const FilterBitmap source = noise(67, 5, random);
  ColourBands bands;
  for (int l = 0; l < 256; ++l) bands.bandOfSum[l] = static_cast<uint8_t>(l * 5 / 256);
  for (ColorWord& colour : bands.colours) colour = static_cast<ColorWord>(random()) & 0x00FFFFFFu;
  std::array<std::array<uint8_t, 256>, 3> t;
  for (int l = 0; l < 256; ++l) {
    const ColorWord colour = bands.colours[bands.bandOfSum[l]];
    t[0][l] = static_cast<uint8_t>(redOf(colour));
    t[1][l] = static_cast<uint8_t>(greenOf(colour));
    t[2][l] = static_cast<uint8_t>(blueOf(colour));
  }
  FilterBitmap banded = source, plainBanded = source, summed = source;
  applyColourBands(inPlace(banded), kLumaWeights, bands);
  applyColourBandsOneByOne(plainBanded, kLumaWeights, bands);
  applyTablesToWeightedSumOneByOne(summed, kLumaWeights, t[0].data(), t[1].data(), t[2].data());
  EXPECT_EQ(banded.pixels, summed.pixels);
  EXPECT_EQ(plainBanded.pixels, summed.pixels);
}

TEST(TablePasses, MeanWeightsGiveTheIntegerMean) {
  for (uint32_t sum = 0; sum <= 765; ++sum) ASSERT_EQ(sum * kMeanWeights.red >> 16, sum / 3) << sum;
}

}  // namespace
}  // namespace quilt
