#include "model/filters/table_passes.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "model/filters/prefetch.h"
#include "platform/core/parallel_parts.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quilt {

namespace {

// A pass's three tables in the order of the pixel bytes they apply to: at[i] maps byte i.
struct ByteTables {
  std::array<const uint8_t*, 3> at;
};

ByteTables byteTables(const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  ByteTables t{};
  t.at[kRedByte] = red;
  t.at[kGreenByte] = green;
  t.at[kBlueByte] = blue;
  return t;
}

ByteTables byteTables(const ChannelTables& tables) {
  return byteTables(tables.data(), tables.data() + 256, tables.data() + 512);
}

// Channel weights in the order of the pixel bytes.
struct ByteWeights {
  std::array<uint32_t, 3> at;
};

ByteWeights byteWeights(ChannelWeights w) {
  ByteWeights b{};
  b.at[kRedByte] = w.red;
  b.at[kGreenByte] = w.green;
  b.at[kBlueByte] = w.blue;
  return b;
}

// Each pass reads `count` pixels from `in` and writes them to `out`, which is either `in` itself or
// does not overlap it. With `stream` the stores go past the caches where the pass can (see streams()).
using ChannelPass = void (*)(const uint8_t* in, uint8_t* out, size_t count, const ByteTables& tables,
                             bool stream);
using SumPass = void (*)(const uint8_t* in, uint8_t* out, size_t count, const ByteWeights& weights,
                         const ByteTables& tables, const ByteTables* first, bool stream);
using MixPass = void (*)(const uint8_t* in, uint8_t* out, size_t count, int weight, const ByteTables& tables,
                         const ByteTables* first, bool stream);
using BandPass = void (*)(const uint8_t* in, uint8_t* out, size_t count, const ByteWeights& weights,
                          const ColourBands& bands, const ByteTables* first, bool stream);

// A pass writing a new picture as large as a photo streams its stores past the caches: the picture would
// not stay there anyway, and a plain store first reads each line it is about to overwrite. Decided for
// the whole picture, of which a pass may write one part.
constexpr size_t kMinStreamedBytes = size_t{8} << 20;

bool streams(const uint8_t* in, const uint8_t* out, size_t count) {
  return in != out && 4 * count >= kMinStreamedBytes && reinterpret_cast<uintptr_t>(out) % 64 == 0;
}

void channelsOneByOne(const uint8_t* p, uint8_t* o, size_t count, const ByteTables& t, bool = false) {
  for (const uint8_t* const end = p + 4 * count; p != end; p += 4, o += 4) {
    const uint8_t b0 = p[0], b1 = p[1], b2 = p[2];
    o[0] = t.at[0][b0];
    o[1] = t.at[1][b1];
    o[2] = t.at[2][b2];
    o[kUnusedByte] = 255;
  }
}

// The pixel's three channel bytes, through the first tables when there are any.
template <bool kFirst>
inline std::array<uint32_t, 3> channelBytes(const uint8_t* p, const ByteTables* first) {
  if constexpr (kFirst) return {first->at[0][p[0]], first->at[1][p[1]], first->at[2][p[2]]};
  return {p[0], p[1], p[2]};
}

template <bool kFirst>
void sumPixels(const uint8_t* p, uint8_t* o, size_t count, const ByteWeights& w, const ByteTables& t,
               const ByteTables* first) {
  for (const uint8_t* const end = p + 4 * count; p != end; p += 4, o += 4) {
    const std::array<uint32_t, 3> x = channelBytes<kFirst>(p, first);
    const uint32_t l = (w.at[0] * x[0] + w.at[1] * x[1] + w.at[2] * x[2]) >> 16;
    o[0] = t.at[0][l];
    o[1] = t.at[1][l];
    o[2] = t.at[2][l];
    o[kUnusedByte] = 255;
  }
}

void sumOneByOne(const uint8_t* p, uint8_t* o, size_t count, const ByteWeights& w, const ByteTables& t,
                 const ByteTables* first, bool = false) {
  if (first) return sumPixels<true>(p, o, count, w, t, first);
  sumPixels<false>(p, o, count, w, t, nullptr);
}

template <bool kFirst>
void bandPixels(const uint8_t* p, uint8_t* o, size_t count, const ByteWeights& w, const ColourBands& bands,
                const ByteTables* first) {
  for (const uint8_t* const end = p + 4 * count; p != end; p += 4, o += 4) {
    const std::array<uint32_t, 3> x = channelBytes<kFirst>(p, first);
    const uint32_t l = (w.at[0] * x[0] + w.at[1] * x[1] + w.at[2] * x[2]) >> 16;
    storeWord(o, bands.colours[bands.bandOfSum[l] % kMaxBandColours] | kOpaqueBits);
  }
}

void bandsOneByOne(const uint8_t* p, uint8_t* o, size_t count, const ByteWeights& w, const ColourBands& bands,
                   const ByteTables* first, bool = false) {
  if (first) return bandPixels<true>(p, o, count, w, bands, first);
  bandPixels<false>(p, o, count, w, bands, nullptr);
}

// x + ((s - x) * weight >> 8), the shift rounding toward minus infinity.
inline uint8_t mixed(int x, int s, int weight) {
  return static_cast<uint8_t>(x + (((s - x) * weight) >> 8));
}

template <bool kFirst>
void mixPixels(const uint8_t* p, uint8_t* o, size_t count, int weight, const ByteTables& t,
               const ByteTables* first) {
  const ByteWeights w = byteWeights(kLumaWeights);
  for (const uint8_t* const end = p + 4 * count; p != end; p += 4, o += 4) {
    const std::array<uint32_t, 3> x = channelBytes<kFirst>(p, first);
    const uint32_t l = (w.at[0] * x[0] + w.at[1] * x[1] + w.at[2] * x[2]) >> 16;
    for (int i = 0; i < 3; ++i) o[i] = mixed(static_cast<int>(x[i]), t.at[i][l], weight);
    o[kUnusedByte] = 255;
  }
}

void mixOneByOne(const uint8_t* p, uint8_t* o, size_t count, int weight, const ByteTables& t,
                 const ByteTables* first, bool = false) {
  if (first) return mixPixels<true>(p, o, count, weight, t, first);
  mixPixels<false>(p, o, count, weight, t, nullptr);
}

#if defined(__x86_64__)

#define QUILT_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vnni")))

// The bytes with the fourth byte of each pixel set to 255, as every pass writes it.
QUILT_WIDE_TARGET inline __m512i withUnusedBytesSet(__m512i bytes) {
  return _mm512_mask_mov_epi8(bytes, kPixelByte0 << kUnusedByte, _mm512_set1_epi8(static_cast<char>(0xFF)));
}

// Three 256-byte tables in registers, one per pixel byte: each as its lower and upper 128 entries.
struct WideTables {
  __m512i lowA[3], lowB[3], highA[3], highB[3];
};

QUILT_WIDE_TARGET WideTables loadWideTables(const ByteTables& tables) {
  WideTables t;
  for (int i = 0; i < 3; ++i) {
    t.lowA[i] = _mm512_loadu_si512(tables.at[i]);
    t.lowB[i] = _mm512_loadu_si512(tables.at[i] + 64);
    t.highA[i] = _mm512_loadu_si512(tables.at[i] + 128);
    t.highB[i] = _mm512_loadu_si512(tables.at[i] + 192);
  }
  return t;
}

// Looks up every byte of `indices` in the table of its place in the pixel (bytes 0, 1, 2 of each pixel);
// the fourth byte of each pixel becomes 255. Each permute writes only the bytes of its own table and
// leaves the others holding their index for the next one, so that the three tables fill one register.
QUILT_WIDE_TARGET inline __m512i lookUpWide(const WideTables& t, __m512i indices) {
  const __mmask64 upper = _mm512_movepi8_mask(indices);  // index 128..255
  __m512i low = indices, high = indices;
  for (int i = 0; i < 3; ++i) {
    low = _mm512_mask2_permutex2var_epi8(t.lowA[i], low, kPixelByte0 << i, t.lowB[i]);
    high = _mm512_mask2_permutex2var_epi8(t.highA[i], high, kPixelByte0 << i, t.highB[i]);
  }
  return withUnusedBytesSet(_mm512_mask_blend_epi8(upper, low, high));
}

// The bytes of the tables that give every index itself (bit i: byte i of each pixel), when each of the
// three gives either the index itself or 0: grey, and tints of full primary colours. Their lookups are
// then left out (see copyOrZeroWide). None for other tables.
std::optional<uint64_t> copiedBytes(const ByteTables& t) {
  uint64_t bytes = 0;
  for (int i = 0; i < 3; ++i) {
    bool identity = true, zero = true;
    for (int v = 0; v < 256; ++v) {
      identity = identity && t.at[i][v] == v;
      zero = zero && t.at[i][v] == 0;
    }
    if (!identity && !zero) return std::nullopt;
    if (identity) bytes |= kPixelByte0 << i;
  }
  return bytes;
}

// What lookUpWide gives for tables that copiedBytes describes: the index in the copied bytes, 0 in the
// others, 255 in the fourth byte of each pixel.
QUILT_WIDE_TARGET inline __m512i copyOrZeroWide(uint64_t copied, __m512i indices) {
  return withUnusedBytesSet(_mm512_maskz_mov_epi8(copied, indices));
}

// The tables after a weighted sum: looked up, or with kCopied the bytes that copy the sum (copiedBytes).
template <bool kCopied>
QUILT_WIDE_TARGET inline __m512i lookUpSum(const WideTables& t, uint64_t copied, __m512i indices) {
  if constexpr (kCopied) return copyOrZeroWide(copied, indices);
  return lookUpWide(t, indices);
}

// The tables a pass after a weighted sum looks its bytes up in; none needed when they only copy the sum.
template <bool kCopied>
QUILT_WIDE_TARGET inline WideTables sumTables(const ByteTables& tables) {
  if constexpr (kCopied) return WideTables{};
  return loadWideTables(tables);
}

// Stores 64 bytes of a pass's result, streamed past the caches or not (see streams()).
template <bool kStream>
QUILT_WIDE_TARGET inline void storeWide(uint8_t* o, __m512i v) {
  if constexpr (kStream) {
    _mm512_stream_si512(reinterpret_cast<__m512i*>(o), v);
  } else {
    _mm512_storeu_si512(o, v);
  }
}

// The first tables of a wide pass: none, one table for all three channels (a tone curve, a contrast,
// levels drawn together), which needs a third of the lookups, or a table per channel.
enum class First { None, Same, PerByte };

First firstKind(const ByteTables* first) {
  if (!first) return First::None;
  const bool same =
      std::memcmp(first->at[0], first->at[1], 256) == 0 && std::memcmp(first->at[0], first->at[2], 256) == 0;
  return same ? First::Same : First::PerByte;
}

// Calls run.template operator()<kFirst, kStream>() with both chosen at run time; streamed stores are
// ordered before anything that follows.
template <typename Run>
void dispatchWide(First first, bool stream, const Run& run) {
  auto withStream = [&]<bool kStream>() {
    switch (first) {
      case First::None:
        return run.template operator()<First::None, kStream>();
      case First::Same:
        return run.template operator()<First::Same, kStream>();
      case First::PerByte:
        return run.template operator()<First::PerByte, kStream>();
    }
  };
  if (stream) {
    withStream.template operator()<true>();
    _mm_sfence();
  } else {
    withStream.template operator()<false>();
  }
}

// Byte permutes that sort the 64 bytes of 16 pixels by their place in the pixel (the 16 bytes 0, then
// the 16 bytes 1, ...: one 128-bit lane each) and back.
struct PlaceSort {
  std::array<uint8_t, 64> byPlace{}, byPixel{};
  constexpr PlaceSort() {
    for (int place = 0; place < 4; ++place) {
      for (int pixel = 0; pixel < 16; ++pixel) {
        byPlace[static_cast<size_t>(16 * place + pixel)] = static_cast<uint8_t>(4 * pixel + place);
        byPixel[static_cast<size_t>(4 * pixel + place)] = static_cast<uint8_t>(16 * place + pixel);
      }
    }
  }
};
constexpr PlaceSort kPlaceSort;
// The transposes below take the unused byte's lane as the last.
static_assert(kUnusedByte == 3);

// The zero-masking forms of the byte permute and the lane shuffle, with every byte kept: GCC 12 warns
// about the plain forms' undefined filler.
QUILT_WIDE_TARGET inline __m512i permuteBytes(__m512i indices, __m512i bytes) {
  return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, indices, bytes);
}
template <int kLanes>
QUILT_WIDE_TARGET inline __m512i shuffleLanes(__m512i a, __m512i b) {
  return _mm512_maskz_shuffle_i64x2(static_cast<__mmask8>(0xFF), a, b, kLanes);
}

// One table's lookup of 64 bytes, all of one place in the pixel.
QUILT_WIDE_TARGET inline __m512i lookUpPlace(const WideTables& t, int place, __m512i indices) {
  const __mmask64 upper = _mm512_movepi8_mask(indices);  // index 128..255
  return _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.lowA[place], indices, t.lowB[place]),
                                _mm512_permutex2var_epi8(t.highA[place], indices, t.highB[place]));
}

// 64 pixels from p to o. lookUpWide spends six two-table permutes on every 16 pixels, each looking up
// all 64 bytes of which only a third use its table; here the bytes are first gathered into one register
// per place in the pixel, which then needs two permutes for 64 pixels: with the sorting and
// transposing there and back, about half the work per pixel.
template <bool kStream>
QUILT_WIDE_TARGET inline void lookUpSixtyFour(const WideTables& t, const uint8_t* p, uint8_t* o) {
  const __m512i byPlace = _mm512_loadu_si512(kPlaceSort.byPlace.data());
  const __m512i byPixel = _mm512_loadu_si512(kPlaceSort.byPixel.data());
  // Each group of 16 pixels sorted by place: lane k of a[j] holds byte k of pixels 16j..16j+15.
  __m512i a[4];
  for (int j = 0; j < 4; ++j) a[j] = permuteBytes(byPlace, _mm512_loadu_si512(p + 64 * j));
  // The 4 x 4 transpose of the lanes: place k of all 64 pixels in one register. placesAOfB holds places
  // A of groups B, two lanes each.
  const __m512i places01Of01 = shuffleLanes<0x44>(a[0], a[1]), places01Of23 = shuffleLanes<0x44>(a[2], a[3]);
  const __m512i places23Of01 = shuffleLanes<0xEE>(a[0], a[1]), places23Of23 = shuffleLanes<0xEE>(a[2], a[3]);
  const __m512i place0 = lookUpPlace(t, 0, shuffleLanes<0x88>(places01Of01, places01Of23));
  const __m512i place1 = lookUpPlace(t, 1, shuffleLanes<0xDD>(places01Of01, places01Of23));
  const __m512i place2 = lookUpPlace(t, 2, shuffleLanes<0x88>(places23Of01, places23Of23));
  const __m512i place3 = _mm512_set1_epi8(static_cast<char>(0xFF));  // the unused byte
  // And back: groupsAOfB holds groups A of places B.
  const __m512i groups01Of01 = shuffleLanes<0x44>(place0, place1),
                groups01Of23 = shuffleLanes<0x44>(place2, place3);
  const __m512i groups23Of01 = shuffleLanes<0xEE>(place0, place1),
                groups23Of23 = shuffleLanes<0xEE>(place2, place3);
  const __m512i groups[4] = {
      shuffleLanes<0x88>(groups01Of01, groups01Of23), shuffleLanes<0xDD>(groups01Of01, groups01Of23),
      shuffleLanes<0x88>(groups23Of01, groups23Of23), shuffleLanes<0xDD>(groups23Of01, groups23Of23)};
  for (int j = 0; j < 4; ++j) storeWide<kStream>(o + 64 * j, permuteBytes(byPixel, groups[j]));
}

template <bool kStream>
QUILT_WIDE_TARGET void channelPixelsWide(const uint8_t* p, uint8_t* o, size_t count,
                                         const ByteTables& tables) {
  const WideTables t = loadWideTables(tables);
  const uint8_t* const end = p + 4 * count;
  size_t i = 0;
  for (; i + 64 <= count; i += 64, p += 256, o += 256) {
    for (int line = 0; line < 4; ++line) prefetchAhead(p + 64 * line, end);
    lookUpSixtyFour<kStream>(t, p, o);
  }
  for (; i + 16 <= count; i += 16, p += 64, o += 64) {
    prefetchAhead(p, end);
    storeWide<kStream>(o, lookUpWide(t, _mm512_loadu_si512(p)));
  }
  channelsOneByOne(p, o, count - i, tables);
}

void channelsWide(const uint8_t* p, uint8_t* o, size_t count, const ByteTables& t, bool stream) {
  dispatchWide(First::None, stream,
               [&]<First, bool kStream>() { channelPixelsWide<kStream>(p, o, count, t); });
}

// Plain shifts of each 32-bit lane (the zero-masking forms: GCC 12 warns about the plain ones' undefined
// filler, as it does for the word permute below).
QUILT_WIDE_TARGET inline __m512i shiftRight(__m512i v, unsigned bits) {
  return _mm512_maskz_srli_epi32(static_cast<__mmask16>(0xFFFF), v, bits);
}
QUILT_WIDE_TARGET inline __m512i shiftLeft(__m512i v, unsigned bits) {
  return _mm512_maskz_slli_epi32(static_cast<__mmask16>(0xFFFF), v, bits);
}

// The weights of the pixel bytes as two digits in base 256 (w = 256 * high + low), one byte per pixel
// byte and 0 for the unused byte: the form the byte dot-product instruction takes, which forms a
// pixel's sum of three products in one step. It takes one side as unsigned bytes and the other as
// signed ones, so the digits are the unsigned side and the pixel bytes go in with their top bit
// flipped (x - 128); `bias`, 128 times the sum of the weights, puts the sum right. Weights up to
// kMaxWideWeight; a pass with a larger one runs one pixel at a time.
struct WideWeights {
  __m512i high, low, bias;
};

constexpr uint32_t kMaxWideWeight = 65535;

bool fitsWide(const ByteWeights& w) {
  return std::all_of(w.at.begin(), w.at.end(), [](uint32_t weight) { return weight <= kMaxWideWeight; });
}

QUILT_WIDE_TARGET inline WideWeights wideWeights(const ByteWeights& w) {
  int high = 0, low = 0, total = 0;
  for (int i = 0; i < 3; ++i) {
    high |= static_cast<int>(w.at[i] >> 8) << (8 * i);
    low |= static_cast<int>(w.at[i] & 255) << (8 * i);
    total += static_cast<int>(w.at[i]);
  }
  return {_mm512_set1_epi32(high), _mm512_set1_epi32(low), _mm512_set1_epi32(128 * total)};
}

// The weighted sum of each pixel's channels as the pixel's 32-bit lane, exact:
// 256 * H + L + 128 * (sum of the weights), with H and L the digit sums over the flipped bytes.
QUILT_WIDE_TARGET inline __m512i weightedSumsExact(__m512i pixels, const WideWeights& w) {
  const __m512i flipped = _mm512_xor_si512(pixels, _mm512_set1_epi8(static_cast<char>(0x80)));
  const __m512i high = _mm512_dpbusd_epi32(_mm512_setzero_si512(), w.high, flipped);
  const __m512i low = _mm512_dpbusd_epi32(w.bias, w.low, flipped);
  return _mm512_add_epi32(shiftLeft(high, 8), low);
}

// The weighted sum >> 16 (0..255) in each pixel's lane.
QUILT_WIDE_TARGET inline __m512i weightedSums(__m512i pixels, const WideWeights& w) {
  return shiftRight(weightedSumsExact(pixels, w), 16);
}

// The weighted sum in every byte of the pixel: the index of all three tables for that pixel.
QUILT_WIDE_TARGET inline __m512i weightedIndices(__m512i pixels, const WideWeights& w) {
  // Byte 2 of each exact sum (the sum >> 16) copied into its four bytes: the byte shuffle does the shift.
  const __m512i spread = _mm512_set4_epi32(0x0E0E0E0E, 0x0A0A0A0A, 0x06060606, 0x02020202);
  return _mm512_shuffle_epi8(weightedSumsExact(pixels, w), spread);
}

// Every byte of `indices` looked up in the one table of byte 0 (the fourth byte of each pixel too).
QUILT_WIDE_TARGET inline __m512i lookUpSameWide(const WideTables& t, __m512i indices) {
  const __mmask64 upper = _mm512_movepi8_mask(indices);
  return _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.lowA[0], indices, t.lowB[0]),
                                _mm512_permutex2var_epi8(t.highA[0], indices, t.highB[0]));
}

// 16 pixels from p, through the first tables when there are any. The fourth byte of each pixel is left
// to the pass: it never reads it.
template <First kFirst>
QUILT_WIDE_TARGET inline __m512i loadWide(const uint8_t* p, const WideTables& first) {
  const __m512i v = _mm512_loadu_si512(p);
  if constexpr (kFirst == First::PerByte) return lookUpWide(first, v);
  if constexpr (kFirst == First::Same) return lookUpSameWide(first, v);
  return v;
}

template <First kFirst, bool kStream, bool kCopied>
QUILT_WIDE_TARGET void sumPixelsWide(const uint8_t* p, uint8_t* o, size_t count, const ByteWeights& w,
                                     const ByteTables& tables, uint64_t copied, const ByteTables* first) {
  const WideTables t = sumTables<kCopied>(tables);
  WideTables f{};
  if constexpr (kFirst != First::None) f = loadWideTables(*first);
  const WideWeights weights = wideWeights(w);
  const uint8_t* const end = p + 4 * count;
  size_t i = 0;
  for (; i + 16 <= count; i += 16, p += 64, o += 64) {
    prefetchAhead(p, end);
    storeWide<kStream>(o, lookUpSum<kCopied>(t, copied, weightedIndices(loadWide<kFirst>(p, f), weights)));
  }
  sumPixels<kFirst != First::None>(p, o, count - i, w, tables, first);
}

void sumWide(const uint8_t* p, uint8_t* o, size_t count, const ByteWeights& w, const ByteTables& t,
             const ByteTables* first, bool stream) {
  if (!fitsWide(w)) return sumOneByOne(p, o, count, w, t, first);
  const std::optional<uint64_t> copied = copiedBytes(t);
  dispatchWide(firstKind(first), stream, [&]<First kFirst, bool kStream>() {
    if (copied) return sumPixelsWide<kFirst, kStream, true>(p, o, count, w, t, *copied, first);
    sumPixelsWide<kFirst, kStream, false>(p, o, count, w, t, 0, first);
  });
}

// The shift that takes a weighted sum's lane (the sum itself, before >> 16) straight to its band when
// the bands are equal runs of a power of two values (a band of 64 for four colours): the band table's
// lookups are then left out. None for other bands.
std::optional<unsigned> bandShift(const ColourBands& bands) {
  for (unsigned shift = 4; shift <= 8; ++shift) {
    bool equalRuns = true;
    for (unsigned l = 0; l < 256 && equalRuns; ++l) equalRuns = bands.bandOfSum[l] == (l >> shift);
    if (equalRuns) return 16 + shift;
  }
  return std::nullopt;
}

template <First kFirst, bool kStream, bool kShifted>
QUILT_WIDE_TARGET void bandPixelsWide(const uint8_t* p, uint8_t* o, size_t count, const ByteWeights& w,
                                      const ColourBands& bands, unsigned shift, const ByteTables* first) {
  const uint8_t* band = bands.bandOfSum.data();
  WideTables bandOfSum{};
  if constexpr (!kShifted) bandOfSum = loadWideTables(byteTables(band, band, band));
  WideTables f{};
  if constexpr (kFirst != First::None) f = loadWideTables(*first);
  const WideWeights weights = wideWeights(w);
  const __m512i shifts = _mm512_set1_epi32(static_cast<int>(shift));
  alignas(64) std::array<ColorWord, kMaxBandColours> opaque;
  for (size_t k = 0; k < kMaxBandColours; ++k) opaque[k] = bands.colours[k] | kOpaqueBits;
  const __m512i colours = _mm512_load_si512(opaque.data());
  const uint8_t* const end = p + 4 * count;
  size_t i = 0;
  for (; i + 16 <= count; i += 16, p += 64, o += 64) {
    prefetchAhead(p, end);
    // The band lands in the lowest byte of each lane; the word permute reads only its lowest 4 bits.
    __m512i lanes;
    if constexpr (kShifted) {
      lanes = _mm512_maskz_srlv_epi32(static_cast<__mmask16>(0xFFFF),
                                      weightedSumsExact(loadWide<kFirst>(p, f), weights), shifts);
    } else {
      lanes = lookUpSameWide(bandOfSum, weightedSums(loadWide<kFirst>(p, f), weights));
    }
    storeWide<kStream>(o, _mm512_maskz_permutexvar_epi32(static_cast<__mmask16>(0xFFFF), lanes, colours));
  }
  bandPixels<kFirst != First::None>(p, o, count - i, w, bands, first);
}

void bandsWide(const uint8_t* p, uint8_t* o, size_t count, const ByteWeights& w, const ColourBands& bands,
               const ByteTables* first, bool stream) {
  if (!fitsWide(w)) return bandsOneByOne(p, o, count, w, bands, first);
  const std::optional<unsigned> shift = bandShift(bands);
  dispatchWide(firstKind(first), stream, [&]<First kFirst, bool kStream>() {
    if (shift) return bandPixelsWide<kFirst, kStream, true>(p, o, count, w, bands, *shift, first);
    bandPixelsWide<kFirst, kStream, false>(p, o, count, w, bands, 0, first);
  });
}

// x + ((s - x) * weight >> 8) for 16-bit lanes: the high half of (s - x) * (weight << 8) is exactly that
// shift, for weights up to 127.
QUILT_WIDE_TARGET inline __m512i mixWords(__m512i x, __m512i s, __m512i weightHigh) {
  return _mm512_add_epi16(x, _mm512_mulhi_epi16(_mm512_sub_epi16(s, x), weightHigh));
}

constexpr int kMaxWideMixWeight = 127;

// For an even weight from 2 to 254 the mix is (x * (128 - weight / 2) + s * (weight / 2)) >> 7, both
// halved weights fitting a signed byte and the sum 16 bits: the byte multiply-add forms it from the
// pixel bytes and the looked-up ones side by side, with no widening and no subtraction first. The mixes
// of the effects have such weights.
bool mixesByPairs(int weight) {
  return weight % 2 == 0 && weight >= 2 && weight <= 254;
}

QUILT_WIDE_TARGET inline __m512i mixPairs(__m512i pairs, __m512i halvedWeights) {
  return _mm512_maskz_srli_epi16(~__mmask32{0}, _mm512_maddubs_epi16(pairs, halvedWeights), 7);
}

template <First kFirst, bool kStream, bool kByPairs, bool kCopied>
QUILT_WIDE_TARGET void mixPixelsWide(const uint8_t* p, uint8_t* o, size_t count, int weight,
                                     const ByteTables& tables, uint64_t copied, const ByteTables* first) {
  const WideTables t = sumTables<kCopied>(tables);
  WideTables f{};
  if constexpr (kFirst != First::None) f = loadWideTables(*first);
  const WideWeights luma = wideWeights(byteWeights(kLumaWeights));
  const __m512i weightHigh = _mm512_set1_epi16(static_cast<short>(weight << 8));
  // Pixel byte in the low byte of each pair, looked-up byte in the high one.
  const __m512i halvedWeights = _mm512_set1_epi16(static_cast<short>((weight / 2) << 8 | (128 - weight / 2)));
  const uint8_t* const end = p + 4 * count;
  size_t i = 0;
  for (; i + 16 <= count; i += 16, p += 64, o += 64) {
    prefetchAhead(p, end);
    const __m512i v = loadWide<kFirst>(p, f);
    const __m512i s = lookUpSum<kCopied>(t, copied, weightedIndices(v, luma));
    // Bytes in 16-bit lanes, in two interleaved halves that the unsigned pack puts back in place.
    __m512i low, high;
    if constexpr (kByPairs) {
      low = mixPairs(_mm512_unpacklo_epi8(v, s), halvedWeights);
      high = mixPairs(_mm512_unpackhi_epi8(v, s), halvedWeights);
    } else {
      const __m512i zero = _mm512_setzero_si512();
      low = mixWords(_mm512_unpacklo_epi8(v, zero), _mm512_unpacklo_epi8(s, zero), weightHigh);
      high = mixWords(_mm512_unpackhi_epi8(v, zero), _mm512_unpackhi_epi8(s, zero), weightHigh);
    }
    const __m512i out = _mm512_packus_epi16(low, high);
    storeWide<kStream>(o, withUnusedBytesSet(out));
  }
  mixPixels<kFirst != First::None>(p, o, count - i, weight, tables, first);
}

void mixWide(const uint8_t* p, uint8_t* o, size_t count, int weight, const ByteTables& t,
             const ByteTables* first, bool stream) {
  const bool byPairs = mixesByPairs(weight);
  if (!byPairs && (weight < 0 || weight > kMaxWideMixWeight))
    return mixOneByOne(p, o, count, weight, t, first);
  // Tables that only copy the luma are left unlooked-up in the mixes by pairs, which the effects' are.
  const std::optional<uint64_t> copied = copiedBytes(t);
  dispatchWide(firstKind(first), stream, [&]<First kFirst, bool kStream>() {
    if (byPairs && copied)
      return mixPixelsWide<kFirst, kStream, true, true>(p, o, count, weight, t, *copied, first);
    if (byPairs) return mixPixelsWide<kFirst, kStream, true, false>(p, o, count, weight, t, 0, first);
    mixPixelsWide<kFirst, kStream, false, false>(p, o, count, weight, t, 0, first);
  });
}

bool hasWidePermutes() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vnni");
}

#endif

struct Passes {
  ChannelPass channels = channelsOneByOne;
  SumPass sum = sumOneByOne;
  MixPass mix = mixOneByOne;
  BandPass bands = bandsOneByOne;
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
      p.bands = bandsWide;
    }
#endif
    return p;
  }();
  return chosen;
}

// A pass over a picture as large as a photo runs in parts at once, each a run of whole groups of 64
// pixels (the widest step of a pass; the last part takes what is left).

template <typename Pass>
void runInParts(PassPixels pixels, const Pass& pass) {
  const bool stream = streams(pixels.in, pixels.out, pixels.count);
  const size_t parts = core::partsFor(pixels.count, kMinPixelsPerPassPart);
  core::runInParts(parts, [&](size_t part) {
    const core::PartRange range = core::partRange(pixels.count, parts, part, 64);
    pass(pixels.in + 4 * range.begin, pixels.out + 4 * range.begin, range.end - range.begin, stream);
  });
}

// The first tables of a pass in byte order, kept in `storage`; null without any.
const ByteTables* firstTables(const ChannelTables* first, ByteTables& storage) {
  if (!first) return nullptr;
  storage = byteTables(*first);
  return &storage;
}

}  // namespace

bool widePassesAvailable() {
  return passes().channels != channelsOneByOne;
}

PassPixels inPlace(FilterBitmap& bitmap) {
  return {bitmap.pixels.data(), bitmap.pixels.data(), bitmap.pixelCount()};
}

void applyTablesToChannels(PassPixels pixels, const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  const ByteTables tables = byteTables(red, green, blue);
  runInParts(pixels, [&](const uint8_t* in, uint8_t* out, size_t count, bool stream) {
    passes().channels(in, out, count, tables, stream);
  });
}

void applyTablesToWeightedSum(PassPixels pixels, ChannelWeights weights, const uint8_t* red,
                              const uint8_t* green, const uint8_t* blue, const ChannelTables* first) {
  ByteTables storage;
  const ByteTables* const firstBytes = firstTables(first, storage);
  const ByteTables tables = byteTables(red, green, blue);
  const ByteWeights byteWeighted = byteWeights(weights);
  runInParts(pixels, [&](const uint8_t* in, uint8_t* out, size_t count, bool stream) {
    passes().sum(in, out, count, byteWeighted, tables, firstBytes, stream);
  });
}

void mixWithLumaTables(PassPixels pixels, int weight, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue, const ChannelTables* first) {
  ByteTables storage;
  const ByteTables* const firstBytes = firstTables(first, storage);
  const ByteTables tables = byteTables(red, green, blue);
  const int heldWeight = std::clamp(weight, 0, 256);
  runInParts(pixels, [&](const uint8_t* in, uint8_t* out, size_t count, bool stream) {
    passes().mix(in, out, count, heldWeight, tables, firstBytes, stream);
  });
}

void applyColourBands(PassPixels pixels, ChannelWeights weights, const ColourBands& bands,
                      const ChannelTables* first) {
  ByteTables storage;
  const ByteTables* const firstBytes = firstTables(first, storage);
  const ByteWeights byteWeighted = byteWeights(weights);
  runInParts(pixels, [&](const uint8_t* in, uint8_t* out, size_t count, bool stream) {
    passes().bands(in, out, count, byteWeighted, bands, firstBytes, stream);
  });
}

void copyOpaque(PassPixels pixels) {
  for (size_t i = 0; i < 4 * pixels.count; i += 4)
    storeWord(pixels.out + i, loadWord(pixels.in + i) | kOpaqueBits);
}

void applyTablesToChannels(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                           const uint8_t* blue) {
  applyTablesToChannels(inPlace(bitmap), red, green, blue);
}

void applyTablesToWeightedSum(FilterBitmap& bitmap, ChannelWeights weights, const uint8_t* red,
                              const uint8_t* green, const uint8_t* blue, const ChannelTables* first) {
  applyTablesToWeightedSum(inPlace(bitmap), weights, red, green, blue, first);
}

void mixWithLumaTables(FilterBitmap& bitmap, int weight, const uint8_t* red, const uint8_t* green,
                       const uint8_t* blue, const ChannelTables* first) {
  mixWithLumaTables(inPlace(bitmap), weight, red, green, blue, first);
}

void applyTablesToChannelsOneByOne(FilterBitmap& bitmap, const uint8_t* red, const uint8_t* green,
                                   const uint8_t* blue) {
  const PassPixels p = inPlace(bitmap);
  channelsOneByOne(p.in, p.out, p.count, byteTables(red, green, blue));
}

void applyTablesToWeightedSumOneByOne(FilterBitmap& bitmap, ChannelWeights weights, const uint8_t* red,
                                      const uint8_t* green, const uint8_t* blue, const ChannelTables* first) {
  ByteTables storage;
  const PassPixels p = inPlace(bitmap);
  sumOneByOne(p.in, p.out, p.count, byteWeights(weights), byteTables(red, green, blue),
              firstTables(first, storage));
}

void mixWithLumaTablesOneByOne(FilterBitmap& bitmap, int weight, const uint8_t* red, const uint8_t* green,
                               const uint8_t* blue, const ChannelTables* first) {
  ByteTables storage;
  const PassPixels p = inPlace(bitmap);
  mixOneByOne(p.in, p.out, p.count, std::clamp(weight, 0, 256), byteTables(red, green, blue),
              firstTables(first, storage));
}

void applyColourBandsOneByOne(FilterBitmap& bitmap, ChannelWeights weights, const ColourBands& bands,
                              const ChannelTables* first) {
  ByteTables storage;
  const PassPixels p = inPlace(bitmap);
  bandsOneByOne(p.in, p.out, p.count, byteWeights(weights), bands, firstTables(first, storage));
}

}  // namespace quilt
