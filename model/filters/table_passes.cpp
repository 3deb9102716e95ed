#include "model/filters/table_passes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quilt {

namespace {

using ChannelPass = void (*)(uint8_t* pixels, size_t pixelCount, const uint8_t* red, const uint8_t* green,
                             const uint8_t* blue);
using SumPass = void (*)(uint8_t* pixels, size_t pixelCount, ChannelWeights weights, const uint8_t* red,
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

QUILT_WIDE_TARGET void sumWide(uint8_t* p, size_t count, ChannelWeights w, const uint8_t* red,
                               const uint8_t* green, const uint8_t* blue) {
  const WideTables t = loadWideTables(red, green, blue);
  const __m512i byteMask = _mm512_set1_epi32(0xFF);
  const __m512i wR = _mm512_set1_epi32(static_cast<int>(w.red)),
                wG = _mm512_set1_epi32(static_cast<int>(w.green)),
                wB = _mm512_set1_epi32(static_cast<int>(w.blue));
  const __m512i spread = _mm512_set1_epi32(0x01010101);
  size_t i = 0;
  for (; i + 16 <= count; i += 16, p += 64) {
    const __m512i v = _mm512_loadu_si512(p);
    const __m512i r = _mm512_and_si512(v, byteMask);
    const __m512i g = _mm512_and_si512(shiftRight(v, 8), byteMask);
    const __m512i b = _mm512_and_si512(shiftRight(v, 16), byteMask);
    const __m512i sum = _mm512_add_epi32(
        _mm512_add_epi32(_mm512_mullo_epi32(r, wR), _mm512_mullo_epi32(g, wG)), _mm512_mullo_epi32(b, wB));
    // The sum in every byte of its pixel, as the index for all three tables.
    const __m512i l = _mm512_mullo_epi32(shiftRight(sum, 16), spread);
    _mm512_storeu_si512(p, lookUpWide(t, l));
  }
  sumOneByOne(p, count - i, w, red, green, blue);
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
};

// Chosen once for the processor the program runs on.
const Passes& passes() {
  static const Passes chosen = [] {
    Passes p;
#if defined(__x86_64__)
    if (hasWidePermutes()) {
      p.channels = channelsWide;
      p.sum = sumWide;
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

void applyTablesToChannels(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                           const uint8_t* blue) {
  passes().channels(bitmap.pixels.data(), bitmap.pixelCount(), red, green, blue);
}

void applyTablesToWeightedSum(FilterBitmap& bitmap, ChannelWeights weights, const uint8_t* red,
                              const uint8_t* green, const uint8_t* blue) {
  passes().sum(bitmap.pixels.data(), bitmap.pixelCount(), weights, red, green, blue);
}

}  // namespace quilt
