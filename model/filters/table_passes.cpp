#include "model/filters/table_passes.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quilt {

namespace {

using ChannelPass = void (*)(uint8_t* pixels, size_t pixelCount, const uint8_t* red, const uint8_t* green,
                             const uint8_t* blue);
using SumPass = void (*)(uint8_t* pixels, size_t pixelCount, ChannelWeights weights, const uint8_t* red,
                         const uint8_t* green, const uint8_t* blue);
using MixPass = void (*)(uint8_t* pixels, size_t pixelCount, int weight, const uint8_t* red,
                         const uint8_t* green, const uint8_t* blue);

void channelsOneByOne(uint8_t* p, size_t count, const uint8_t* red, const uint8_t* green,
                      const uint8_t* blue) {
  for (uint8_t* const end = p + 4 * count; p != end; p += 4) {
    p[0] = red[p[0]];
    p[1] = green[p[1]];
    p[2] = blue[p[2]];
    p[3] = 255;
  }
}

void sumOneByOne(uint8_t* p, size_t count, ChannelWeights w, const uint8_t* red, const uint8_t* green,
                 const uint8_t* blue) {
  for (uint8_t* const end = p + 4 * count; p != end; p += 4) {
    const uint32_t l = (w.red * p[0] + w.green * p[1] + w.blue * p[2]) >> 16;
    p[0] = red[l];
    p[1] = green[l];
    p[2] = blue[l];
    p[3] = 255;
  }
}

// x + ((s - x) * weight >> 8), the shift rounding toward minus infinity.
inline uint8_t mixed(int x, int s, int weight) {
  return static_cast<uint8_t>(x + (((s - x) * weight) >> 8));
}

void mixOneByOne(uint8_t* p, size_t count, int weight, const uint8_t* red, const uint8_t* green,
                 const uint8_t* blue) {
  for (uint8_t* const end = p + 4 * count; p != end; p += 4) {
    const int l = luma(p[0], p[1], p[2]);
    p[0] = mixed(p[0], red[l], weight);
    p[1] = mixed(p[1], green[l], weight);
    p[2] = mixed(p[2], blue[l], weight);
    p[3] = 255;
  }
}

#if defined(__x86_64__)

#define QUILT_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// Three 256-byte tables in registers: each as its lower and upper 128 entries.
struct WideTables {
  __m512i lowA[3], lowB[3], highA[3], highB[3];
};

QUILT_WIDE_TARGET WideTables loadWideTables(const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  WideTables t;
  const uint8_t* tables[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c) {
    t.lowA[c] = _mm512_loadu_si512(tables[c]);
    t.lowB[c] = _mm512_loadu_si512(tables[c] + 64);
    t.highA[c] = _mm512_loadu_si512(tables[c] + 128);
    t.highB[c] = _mm512_loadu_si512(tables[c] + 192);
  }
  return t;
}

// Looks up every byte of `indices` in the table of its lane's channel (bytes 0, 1, 2 of each pixel:
// red, green, blue); the fourth byte of each pixel becomes 255.
QUILT_WIDE_TARGET inline __m512i lookUpWide(const WideTables& t, __m512i indices) {
  constexpr __mmask64 kRed = 0x1111111111111111ull;
  const __mmask64 upper = _mm512_movepi8_mask(indices);  // index 128..255
  __m512i out = _mm512_set1_epi8(static_cast<char>(0xFF));
  for (int c = 0; c < 3; ++c) {
    const __m512i low = _mm512_permutex2var_epi8(t.lowA[c], indices, t.lowB[c]);
    const __m512i high = _mm512_permutex2var_epi8(t.highA[c], indices, t.highB[c]);
    out = _mm512_mask_mov_epi8(out, kRed << c, _mm512_mask_blend_epi8(upper, low, high));
  }
  return out;
}

QUILT_WIDE_TARGET void channelsWide(uint8_t* p, size_t count, const uint8_t* red, const uint8_t* green,
                                    const uint8_t* blue) {
  const WideTables t = loadWideTables(red, green, blue);
  size_t i = 0;
  for (; i + 16 <= count; i += 16, p += 64) _mm512_storeu_si512(p, lookUpWide(t, _mm512_loadu_si512(p)));
  channelsOneByOne(p, count - i, red, green, blue);
}

// A plain right shift of each 32-bit lane (the zero-masking form: GCC 12 warns about the plain one's
// undefined filler).
QUILT_WIDE_TARGET inline __m512i shiftRight(__m512i v, unsigned bits) {
  return _mm512_maskz_srli_epi32(static_cast<__mmask16>(0xFFFF), v, bits);
}

// Channel weights in every 32-bit lane.
struct WideWeights {
  __m512i red, green, blue;
};

QUILT_WIDE_TARGET inline WideWeights wideWeights(ChannelWeights w) {
  return {_mm512_set1_epi32(static_cast<int>(w.red)), _mm512_set1_epi32(static_cast<int>(w.green)),
          _mm512_set1_epi32(static_cast<int>(w.blue))};
}

// The weighted sum of each pixel's channels, >> 16, in every byte of the pixel: the index of all three
// tables for that pixel.
QUILT_WIDE_TARGET inline __m512i weightedIndices(__m512i pixels, const WideWeights& w) {
  const __m512i byteMask = _mm512_set1_epi32(0xFF);
  const __m512i r = _mm512_and_si512(pixels, byteMask);
  const __m512i g = _mm512_and_si512(shiftRight(pixels, 8), byteMask);
  const __m512i b = _mm512_and_si512(shiftRight(pixels, 16), byteMask);
  const __m512i sum =
      _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(r, w.red), _mm512_mullo_epi32(g, w.green)),
                       _mm512_mullo_epi32(b, w.blue));
  // Byte 0 of each lane copied into its four bytes.
  const __m512i spread = _mm512_set4_epi32(0x0C0C0C0C, 0x08080808, 0x04040404, 0x00000000);
  return _mm512_shuffle_epi8(shiftRight(sum, 16), spread);
}

QUILT_WIDE_TARGET void sumWide(uint8_t* p, size_t count, ChannelWeights w, const uint8_t* red,
                               const uint8_t* green, const uint8_t* blue) {
  const WideTables t = loadWideTables(red, green, blue);
  const WideWeights weights = wideWeights(w);
  size_t i = 0;
  for (; i + 16 <= count; i += 16, p += 64) {
    _mm512_storeu_si512(p, lookUpWide(t, weightedIndices(_mm512_loadu_si512(p), weights)));
  }
  sumOneByOne(p, count - i, w, red, green, blue);
}

// x + ((s - x) * weight >> 8) for 16-bit lanes: the high half of (s - x) * (weight << 8) is exactly that
// shift, for weights up to 127.
QUILT_WIDE_TARGET inline __m512i mixWords(__m512i x, __m512i s, __m512i weightHigh) {
  return _mm512_add_epi16(x, _mm512_mulhi_epi16(_mm512_sub_epi16(s, x), weightHigh));
}

constexpr int kMaxWideMixWeight = 127;

QUILT_WIDE_TARGET void mixWide(uint8_t* p, size_t count, int weight, const uint8_t* red, const uint8_t* green,
                               const uint8_t* blue) {
  if (weight < 0 || weight > kMaxWideMixWeight) return mixOneByOne(p, count, weight, red, green, blue);
  const WideTables t = loadWideTables(red, green, blue);
  const WideWeights luma = wideWeights(kLumaWeights);
  const __m512i weightHigh = _mm512_set1_epi16(static_cast<short>(weight << 8));
  constexpr __mmask64 kUnused = 0x8888888888888888ull;
  size_t i = 0;
  for (; i + 16 <= count; i += 16, p += 64) {
    const __m512i v = _mm512_loadu_si512(p);
    const __m512i s = lookUpWide(t, weightedIndices(v, luma));
    // Bytes widened to 16-bit lanes (in two interleaved halves that the unsigned pack puts back in place).
    const __m512i zero = _mm512_setzero_si512();
    const __m512i low = mixWords(_mm512_unpacklo_epi8(v, zero), _mm512_unpacklo_epi8(s, zero), weightHigh);
    const __m512i high = mixWords(_mm512_unpackhi_epi8(v, zero), _mm512_unpackhi_epi8(s, zero), weightHigh);
    const __m512i out = _mm512_packus_epi16(low, high);
    _mm512_storeu_si512(p, _mm512_mask_mov_epi8(out, kUnused, _mm512_set1_epi8(static_cast<char>(0xFF))));
  }
  mixOneByOne(p, count - i, weight, red, green, blue);
}

bool hasWidePermutes() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}

#endif

struct Passes {
  ChannelPass channels = channelsOneByOne;
  SumPass sum = sumOneByOne;
  MixPass mix = mixOneByOne;
};

// Chosen once for the processor the program runs on.
const Passes& passes() {
  static const Passes chosen = [] {
    Passes p;
#if defined(__x86_64__)
    if (hasWidePermutes()) {
      p.channels = channelsWide;
      p.sum = sumWide;
      p.mix = mixWide;
    }
#endif
    return p;
  }();
  return chosen;
}

}  // namespace

void applyTablesToChannelsOneByOne(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                                   const uint8_t* blue) {
  channelsOneByOne(bitmap.pixels.data(), bitmap.pixelCount(), red, green, blue);
}

void applyTablesToWeightedSumOneByOne(FilterBitmap& bitmap, ChannelWeights weights, const uint8_t* red,
                                      const uint8_t* green, const uint8_t* blue) {
  sumOneByOne(bitmap.pixels.data(), bitmap.pixelCount(), weights, red, green, blue);
}

void mixWithLumaTablesOneByOne(FilterBitmap& bitmap, int weight, const uint8_t* red, const uint8_t* green,
                               const uint8_t* blue) {
  mixOneByOne(bitmap.pixels.data(), bitmap.pixelCount(), std::clamp(weight, 0, 256), red, green, blue);
}

void mixWithLumaTables(FilterBitmap& bitmap, int weight, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue) {
  passes().mix(bitmap.pixels.data(), bitmap.pixelCount(), std::clamp(weight, 0, 256), red, green, blue);
}

void applyTablesToChannels(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                           const uint8_t* blue) {
  passes().channels(bitmap.pixels.data(), bitmap.pixelCount(), red, green, blue);
}

void applyTablesToWeightedSum(FilterBitmap& bitmap, ChannelWeights weights, const uint8_t* red,
                              const uint8_t* green, const uint8_t* blue) {
  passes().sum(bitmap.pixels.data(), bitmap.pixelCount(), weights, red, green, blue);
}

}  // namespace quilt
