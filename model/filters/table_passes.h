// The passes most filters end in, tuned for speed: per-channel byte tables applied to each pixel's
// own channel values or to a weighted sum of them (the luma, the mean), a mix of each pixel with
// colours looked up by its luma, and a reduction to a few colours by bands of the luma. All set the
// unused byte to 255.
// The weighted-sum and mix passes can first send each channel through tables of its own in the same
// pass, so that a chain such as "tone curve, then grey" reads and writes the pixels once.
// Where the processor has 512-bit byte permutes and byte dot products the tables are applied 16 pixels
// at a time; elsewhere one pixel at a time, with the same results.
// A pass over a picture as large as a photo runs in parts at once on the processors there are
// (platform/core/parallel_parts.h); the *OneByOne forms below always run on the calling thread alone.
#pragma once

#include <array>
#include <cstdint>

#include "model/filters/filter_bitmap.h"

namespace quilt {

// The fewest pixels a part of a pass over a picture takes (here and in the tail count of auto levels):
// smaller parts would cost more to hand out, and their counts to add up, than they save.
inline constexpr size_t kMinPixelsPerPassPart = size_t{1} << 18;

// Three lookup tables in one: red at 0-255, green at 256-511, blue at 512-767.
using ChannelTables = std::array<uint8_t, 768>;

// The pixels a pass reads and the ones it writes, `count` of each: the same for a pass in place, or
// pixels that do not overlap (a photo's, read straight into a new bitmap).
struct PassPixels {
  const uint8_t* in;
  uint8_t* out;
  size_t count;
};
PassPixels inPlace(FilterBitmap& bitmap);

// R = red[R], G = green[G], B = blue[B]; each table has 256 entries.
void applyTablesToChannels(PassPixels pixels, const uint8_t* red, const uint8_t* green, const uint8_t* blue);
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
// within 0..255 for any three bytes: R = red[L], G = green[L], B = blue[L]. With `first`, each channel
// goes through its table there before (R = first[R], G = first[256 + G], B = first[512 + B]).
void applyTablesToWeightedSum(PassPixels pixels, ChannelWeights weights, const uint8_t* red,
                              const uint8_t* green, const uint8_t* blue,
                              const ChannelTables* first = nullptr);
void applyTablesToWeightedSum(FilterBitmap& bitmap, ChannelWeights weights, const uint8_t* red,
                              const uint8_t* green, const uint8_t* blue,
                              const ChannelTables* first = nullptr);

// With L the pixel's luma and S = (red[L], green[L], blue[L]): each channel x becomes
// x + ((S - x) * weight >> 8), the shift rounding toward minus infinity. The weight (held to 0..256) is
// the share of S in 1/256. With `first`, each channel goes through its table there before, as above.
void mixWithLumaTables(PassPixels pixels, int weight, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue, const ChannelTables* first = nullptr);
void mixWithLumaTables(FilterBitmap& bitmap, int weight, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue, const ChannelTables* first = nullptr);

// A picture reduced to a few colours by bands of the weighted sum: with L as above, each pixel becomes
// colours[bandOfSum[L] % 16], opaque. With `first`, each channel goes through its table there before, as
// above.
constexpr size_t kMaxBandColours = 16;
struct ColourBands {
  std::array<uint8_t, 256> bandOfSum{};
  std::array<ColorWord, kMaxBandColours> colours{};
};
void applyColourBands(PassPixels pixels, ChannelWeights weights, const ColourBands& bands,
                      const ChannelTables* first = nullptr);

// The pixels as they are, the unused byte set to 255.
void copyOpaque(PassPixels pixels);

// Whether this processor runs the passes 16 pixels at a time.
bool widePassesAvailable();

// The same passes one pixel at a time on any processor: the reference the fast passes must match.
void applyTablesToChannelsOneByOne(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                                   const uint8_t* blue);
void applyTablesToWeightedSumOneByOne(FilterBitmap& bitmap, ChannelWeights weights, const uint8_t* red,
                                      const uint8_t* green, const uint8_t* blue,
                                      const ChannelTables* first = nullptr);
void mixWithLumaTablesOneByOne(FilterBitmap& bitmap, int weight, const uint8_t* red, const uint8_t* green,
                               const uint8_t* blue, const ChannelTables* first = nullptr);
void applyColourBandsOneByOne(FilterBitmap& bitmap, ChannelWeights weights, const ColourBands& bands,
                              const ChannelTables* first = nullptr);

}  // namespace quilt
