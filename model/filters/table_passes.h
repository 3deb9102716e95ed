// The passes most filters end in, tuned for speed: per-channel byte tables applied to each pixel's
// own channel values or to a weighted sum of them (the luma, the mean), and a mix of each pixel with
// colours looked up by its luma. All set the unused byte to 255.
// Where the processor has 512-bit byte permutes the tables are applied 16 pixels at a time; elsewhere one
// pixel at a time, with the same results.
#pragma once

#include <cstdint>

#include "model/filters/filter_bitmap.h"

namespace quilt {

// R = red[R], G = green[G], B = blue[B]; each table has 256 entries.
void applyTablesToChannels(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                           const uint8_t* blue);

// 16.16 fixed-point weights of a pixel's channels; the weighted sum shifted down 16 bits is a table index.
struct ChannelWeights {
  uint32_t red, green, blue;
};
constexpr ChannelWeights kLumaWeights{19595, 38470, 7471};
// (R + G + B) * 21846 >> 16 equals (R + G + B) / 3 for every sum of three bytes.
constexpr ChannelWeights kMeanWeights{21846, 21846, 21846};

// With L = (weights.red * R + weights.green * G + weights.blue * B) >> 16, which the weights must keep
// within 0..255 for any three bytes: R = red[L], G = green[L], B = blue[L].
void applyTablesToWeightedSum(FilterBitmap& bitmap, ChannelWeights weights, const uint8_t* red,
                              const uint8_t* green, const uint8_t* blue);

// With L the pixel's luma and S = (red[L], green[L], blue[L]): each channel x becomes
// x + ((S - x) * weight >> 8), the shift rounding toward minus infinity. The weight (held to 0..256) is
// the share of S in 1/256.
void mixWithLumaTables(FilterBitmap& bitmap, int weight, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue);

// The same passes one pixel at a time on any processor: the reference the fast passes must match.
void applyTablesToChannelsOneByOne(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                                   const uint8_t* blue);
void applyTablesToWeightedSumOneByOne(FilterBitmap& bitmap, ChannelWeights weights, const uint8_t* red,
                                      const uint8_t* green, const uint8_t* blue);
void mixWithLumaTablesOneByOne(FilterBitmap& bitmap, int weight, const uint8_t* red, const uint8_t* green,
                               const uint8_t* blue);

}  // namespace quilt
