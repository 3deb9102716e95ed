#include "platform/graphics/image_codecs_jpeg_eighth.h"

#include <algorithm>
#include <memory>

namespace gfx::codecs {

namespace {

using Decoder = JpegHuffmanDecoder;

// Zigzag position -> position in the block, row by row.
constexpr uint8_t kNaturalOrder[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                       12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                       35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                       58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The library refuses MCUs of more blocks.
constexpr int kMaxBlocksPerMCU = 10;

// Results of the inverse transforms are kept only within [-512, 511] (before adding 128 and limiting to
// 0..255): within it the library's routines all limit alike, beyond it they differ from one another, and
// no encoder's data comes near it.
constexpr int kLowestResult = -512, kHighestResult = 511;

uint8_t clamped(int value) {
  return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// A transform's result as a sample: centred on 128 and limited to 0..255.
uint8_t limited(int value) {
  return clamped(value + 128);
}

// One component of the scan as the decoder goes through it.
struct ComponentState {
  const JpegScanInfo::Component* info = nullptr;
  Decoder dc, ac;
  int across = 1, down = 1;  // blocks per MCU
  int scale = 1;             // pixels per block along each axis at 1/8: 1 (DC alone) or 2
  int prediction = 0;        // DC of the previous block
  int dcShift = 0;           // low bits the DC values are coded without (a progressive file's first scan)
  bool dcOnly = false;       // no AC coefficients in the scan
  uint8_t* plane = nullptr;
  size_t stride = 0;
};

bool decodeDC(JpegBitReader& bits, ComponentState& c) {
  bits.refillBelow(32);
  int difference;
  if (const uint32_t entry = c.dc.lookup(bits); entry & Decoder::kTakeMask) {
    bits.skip(entry & Decoder::kTakeMask);
    difference = static_cast<int32_t>(entry) >> Decoder::kValueShift;
  } else {
    const int size = c.dc.decodeSlow(bits);
    if (size < 0) return false;
    difference = size ? Decoder::extend(bits.peek(size), size) : 0;
    bits.skip(static_cast<uint32_t>(size));
  }
  c.prediction += difference;
  return c.prediction >= INT16_MIN && c.prediction <= INT16_MAX;  // as the library stores it
}

// Steps over a block's AC coefficients.
bool skipAC(JpegBitReader& bits, const Decoder& ac) {
  bool ok = true;
  for (int k = 1; k < 64;) {
    bits.refillBelow(32);
    uint32_t entry = ac.lookup(bits);
    if (entry & Decoder::kRunTakeMask) {
      // Every whole coefficient the lookup holds, unless they may run past the block's end.
      if (const int advance =
              static_cast<int>((entry >> Decoder::kRunAdvanceShift) & Decoder::kRunAdvanceMask);
          k + advance <= 64) {
        bits.skip(entry & Decoder::kRunTakeMask);
        if (entry & Decoder::kRunEndsBlock) break;
        k += advance;
        continue;
      }
    }
    // One coefficient: the last ones of the block, or one whose value bits go past the lookup.
    entry >>= Decoder::kFirstShift;
    if (entry & Decoder::kTakeMask) {
      bits.skip(entry & Decoder::kTakeMask);
      if (entry & Decoder::kEndOfBlock) break;
      k += static_cast<int>((entry >> Decoder::kAdvanceShift) & Decoder::kAdvanceMask);
      continue;
    }
    const int symbol = ac.decodeSlow(bits);
    if (symbol < 0) {
      ok = false;
      break;
    }
    const int run = symbol >> 4, size = symbol & 15;
    if (size == 0 && run != 15) break;
    bits.skip(static_cast<uint32_t>(size));
    k += run + 1;
  }
  return ok;
}

// Reads a block's AC coefficients into `block` (zeros where none is coded). Returns the zigzag position
// of the last one written (0 when none is), or -1 to decline the file: bits that are no code, or a
// coefficient past the end of the block (which the library would write into the last place).
int readAC(JpegBitReader& bits, const Decoder& ac, int16_t* block) {
  int last = 0;
  for (int k = 1; k < 64;) {
    bits.refillBelow(32);
    const uint32_t entry = ac.lookup(bits);
    int run, value;
    if (entry & Decoder::kTakeMask) {
      bits.skip(entry & Decoder::kTakeMask);
      if (entry & Decoder::kEndOfBlock) return last;
      run = static_cast<int>((entry >> Decoder::kAdvanceShift) & Decoder::kAdvanceMask) - 1;
      value = static_cast<int32_t>(entry) >> Decoder::kValueShift;
    } else {
      const int symbol = ac.decodeSlow(bits);
      if (symbol < 0) return -1;
      const int size = symbol & 15;
      run = symbol >> 4;
      if (size == 0 && run != 15) return last;
      if (size == 0) {
        run = 15, value = 0;
      } else {
        value = Decoder::extend(bits.peek(size), size);
        bits.skip(static_cast<uint32_t>(size));
      }
    }
    const int position = k + run;
    if (position > 63) return value == 0 ? last : -1;  // sixteen zeros running off the block end it
    block[kNaturalOrder[position]] = static_cast<int16_t>(value);
    last = value ? position : last;
    k = position + 1;
  }
  return last;
}

// The transform below for a block whose only coefficients in rows and columns 0, 1, 3, 5 and 7 lie in
// rows and columns 0 and 1: the same sums without their zero terms.
bool inverse2x2Low(const int16_t* block, const uint16_t* quant, uint8_t* top, uint8_t* bottom) {
  const int32_t d00 = block[0] * quant[0], d01 = block[1] * quant[1], d10 = block[8] * quant[8],
                d11 = block[9] * quant[9];
  if ((static_cast<uint32_t>(d00 + 16384) | static_cast<uint32_t>(d01 + 16384) |
       static_cast<uint32_t>(d10 + 16384) | static_cast<uint32_t>(d11 + 16384)) >>
      15)
    return false;
  const int32_t work[2][2] = {
      {(d00 * (1 << 15) + 29692 * d10 + (1 << 12)) >> 13, (d01 * (1 << 15) + 29692 * d11 + (1 << 12)) >> 13},
      {(d00 * (1 << 15) - 29692 * d10 + (1 << 12)) >> 13, (d01 * (1 << 15) - 29692 * d11 + (1 << 12)) >> 13}};
  uint8_t* rows[2] = {top, bottom};
  for (int row = 0; row < 2; ++row) {
    if ((static_cast<uint32_t>(work[row][0] + 32768) | static_cast<uint32_t>(work[row][1] + 32768)) >> 16)
      return false;
    const int64_t even = int64_t{work[row][0]} * (1 << 15), odd = int64_t{29692} * work[row][1];
    const int64_t left = (even + odd + (1 << 19)) >> 20, right = (even - odd + (1 << 19)) >> 20;
    if (std::min(left, right) < kLowestResult || std::max(left, right) > kHighestResult) return false;
    rows[row][0] = limited(static_cast<int>(left));
    rows[row][1] = limited(static_cast<int>(right));
  }
  return true;
}

// The 2 x 2 pixels of a block reduced by 4, computed as the library's reduced inverse transform does (13
// fraction bits, 2 more kept between the passes); only rows and columns 0, 1, 3, 5 and 7 contribute.
// False when a value leaves the ranges within which every form of that routine agrees: each dequantized
// coefficient within 14 bits and a sign (an encoder's stay within 13), the values between the passes
// within 16 bits, the results within [-512, 511].
bool inverse2x2(const int16_t* block, const uint16_t* quant, uint8_t* top, uint8_t* bottom, int last) {
  // Up to zigzag position 5 the only coefficients that contribute are those of rows and columns 0 and
  // 1; most colour blocks end there, and the sums below then reduce to these few terms.
  if (last <= 5) return inverse2x2Low(block, quant, top, bottom);
  constexpr int kUsed[5] = {0, 1, 3, 5, 7};
  const auto odd = [](auto one, auto three, auto five, auto seven) {
    return 29692 * one - 10426 * three + 6967 * five - 5906 * seven;
  };
  int32_t d[8][8];
  uint32_t outside = 0;
  for (int row : kUsed)
    for (int column : kUsed) {
      const int32_t value = int32_t{block[row * 8 + column]} * quant[row * 8 + column];
      d[row][column] = value;
      outside |= static_cast<uint32_t>(value + 16384) >> 15;  // nonzero beyond [-16384, 16383]
    }
  if (outside) return false;
  // Within those bounds no sum of the first pass leaves 31 bits.
  int32_t work[2][8];
  for (int column : kUsed) {
    const int32_t even = d[0][column] * (1 << 15),
                  oddPart = odd(d[1][column], d[3][column], d[5][column], d[7][column]);
    work[0][column] = (even + oddPart + (1 << 12)) >> 13;
    work[1][column] = (even - oddPart + (1 << 12)) >> 13;
    outside |= static_cast<uint32_t>(work[0][column] + 32768) >> 16 |
               static_cast<uint32_t>(work[1][column] + 32768) >> 16;
  }
  if (outside) return false;
  uint8_t* rows[2] = {top, bottom};
  for (int row = 0; row < 2; ++row) {
    const int32_t* w = work[row];
    const int64_t even = int64_t{w[0]} * (1 << 15),
                  oddPart = odd(int64_t{w[1]}, int64_t{w[3]}, int64_t{w[5]}, int64_t{w[7]});
    const int64_t left = (even + oddPart + (1 << 19)) >> 20, right = (even - oddPart + (1 << 19)) >> 20;
    if (std::min(left, right) < kLowestResult || std::max(left, right) > kHighestResult) return false;
    rows[row][0] = limited(static_cast<int>(left));
    rows[row][1] = limited(static_cast<int>(right));
  }
  return true;
}

bool decodeBlock(JpegBitReader& bits, ComponentState& c, int blockX, int blockY) {
  if (!decodeDC(bits, c)) return false;
  // The coefficient as the library stores it: shifted up by the bits the scan leaves out.
  const int dc = c.prediction * (1 << c.dcShift);
  if (dc < INT16_MIN || dc > INT16_MAX) return false;
  uint8_t* pixel =
      c.plane + static_cast<size_t>(blockY) * c.scale * c.stride + static_cast<size_t>(blockX) * c.scale;
  if (c.scale == 1) {
    // The library's 1 x 1 transform: the DC coefficient divided by 8, rounded.
    const int value = (dc * c.info->quant[0] + 4) >> 3;
    if (value < kLowestResult || value > kHighestResult) return false;
    *pixel = limited(value);
    return c.dcOnly || skipAC(bits, c.ac);
  }
  int16_t block[64] = {};
  block[0] = static_cast<int16_t>(dc);
  if (c.dcOnly) return inverse2x2Low(block, c.info->quant, pixel, pixel + c.stride);
  const int last = readAC(bits, c.ac, block);
  return last >= 0 && inverse2x2(block, c.info->quant, pixel, pixel + c.stride, last);
}

// Decodes the blocks of one MCU, its components in scan order. Out of line, with the reader in a local
// copy, so that the loops over the coefficients keep their state in registers.
[[gnu::noinline]] bool decodeMCU(JpegBitReader& reader, ComponentState* const* order, int count, int mcuX,
                                 int mcuY) {
  JpegBitReader bits = reader;
  for (int s = 0; s < count; ++s) {
    ComponentState& c = *order[s];
    for (int y = 0; y < c.down; ++y)
      for (int x = 0; x < c.across; ++x)
        if (!decodeBlock(bits, c, mcuX * c.across + x, mcuY * c.down + y)) return false;
  }
  reader = bits;
  return true;
}

// The library's YCbCr to RGB conversion: 16 fraction bits, the green sums rounded once.
struct YccTables {
  int redFromCr[256], blueFromCb[256], greenFromCr[256], greenFromCb[256];
  YccTables() {
    const auto fixed = [](double x) { return static_cast<int>(x * 65536 + 0.5); };
    for (int i = 0; i < 256; ++i) {
      const int x = i - 128;
      redFromCr[i] = (fixed(1.40200) * x + 32768) >> 16;
      blueFromCb[i] = (fixed(1.77200) * x + 32768) >> 16;
      greenFromCr[i] = -fixed(0.71414) * x;
      greenFromCb[i] = -fixed(0.34414) * x + 32768;
    }
  }
};

void convertRow(const uint8_t* const* planes, bool ycc, int width, uint8_t* out) {
  static const YccTables tables;
  for (int x = 0; x < width; ++x, out += 4) {
    const int y = planes[0][x];
    if (!ycc) {
      out[0] = out[1] = out[2] = static_cast<uint8_t>(y);
    } else {
      const int cb = planes[1][x], cr = planes[2][x];
      out[0] = clamped(y + tables.blueFromCb[cb]);
      out[1] = clamped(y + ((tables.greenFromCb[cb] + tables.greenFromCr[cr]) >> 16));
      out[2] = clamped(y + tables.redFromCr[cr]);
    }
    out[3] = 255;
  }
}

// The sampling this decoder takes: every component at full size, or colour at half size both ways.
// Sets each component's blocks per MCU and its scale; false otherwise.
bool planSampling(const JpegScanInfo& scan, ComponentState* states, int& maxAcross, int& maxDown) {
  maxAcross = maxDown = 1;
  if (scan.componentCount == 1) return true;  // one block per MCU whatever the factors say
  for (int i = 0; i < scan.componentCount; ++i) {
    maxAcross = std::max(maxAcross, scan.components[i].h);
    maxDown = std::max(maxDown, scan.components[i].v);
  }
  int blocks = 0;
  for (int i = 0; i < scan.componentCount; ++i) {
    const JpegScanInfo::Component& c = scan.components[i];
    blocks += c.h * c.v;
    const bool full = c.h == maxAcross && c.v == maxDown;
    const bool half = c.h * 2 == maxAcross && c.v * 2 == maxDown;
    if (!full && !half) return false;
    states[i].across = c.h;
    states[i].down = c.v;
    states[i].scale = full ? 1 : 2;
  }
  return blocks <= kMaxBlocksPerMCU;
}

bool tablesUsable(const JpegScanInfo& scan) {
  if (scan.width <= 0 || scan.height <= 0 || !scan.data) return false;
  if (scan.dcShift < 0 || scan.dcShift > 13) return false;  // the most a progressive file may leave out
  if (scan.componentCount != (scan.ycc ? 3 : 1)) return false;
  for (int i = 0; i < scan.componentCount; ++i) {
    const JpegScanInfo::Component& c = scan.components[i];
    // The library keeps quantization steps in 16 signed bits.
    if (std::any_of(c.quant, c.quant + 64, [](uint16_t q) { return q > INT16_MAX; })) return false;
  }
  return true;
}

}  // namespace

std::optional<EighthScalePicture> decodeJpegEighthScale(const JpegScanInfo& scan) {
  if (!tablesUsable(scan)) return std::nullopt;
  auto states = std::make_unique<ComponentState[]>(JpegScanInfo::kMaxComponents);
  int maxAcross = 1, maxDown = 1;
  if (!planSampling(scan, states.get(), maxAcross, maxDown)) return std::nullopt;
  for (int i = 0; i < scan.componentCount; ++i) {
    ComponentState& c = states[i];
    c.info = &scan.components[i];
    c.dcOnly = scan.dcOnly;
    c.dcShift = scan.dcShift;
    const Decoder::Use ac = c.scale == 1 ? Decoder::Use::ACSkipped : Decoder::Use::ACValues;
    if (!c.dc.build(c.info->dc, Decoder::Use::DC) || (!c.dcOnly && !c.ac.build(c.info->ac, ac)))
      return std::nullopt;
  }

  EighthScalePicture picture;
  picture.width = (scan.width + 7) / 8;
  picture.height = (scan.height + 7) / 8;
  const int mcusAcross = (picture.width + maxAcross - 1) / maxAcross;
  const int mcusDown = (picture.height + maxDown - 1) / maxDown;
  // Each component is decoded into a plane covering whole MCUs, cut to the picture when converted. The
  // planes and the picture live only while the file is decoded.
  const size_t stride = static_cast<size_t>(mcusAcross) * maxAcross;
  const size_t planeBytes = stride * static_cast<size_t>(mcusDown) * maxDown;
  core::LargeBlock planes =
      core::LargeBlock::allocate(planeBytes * scan.componentCount, core::LargeBlock::Lifetime::Passing);
  if (planes.empty()) return std::nullopt;
  for (int i = 0; i < scan.componentCount; ++i) {
    states[i].plane = planes.data() + planeBytes * i;
    states[i].stride = stride;
  }

  ComponentState* order[JpegScanInfo::kMaxComponents] = {};
  for (int s = 0; s < scan.componentCount; ++s) order[s] = &states[scan.scanOrder[s]];
  JpegCodedData coded(scan.data, scan.size);
  JpegBitReader bits(coded.startSegment());
  int restarts = 0, left = scan.restartInterval;
  for (int mcuY = 0; mcuY < mcusDown; ++mcuY) {
    for (int mcuX = 0; mcuX < mcusAcross; ++mcuX) {
      if (scan.restartInterval > 0 && left-- == 0) {
        // Restart markers count 0 to 7 over and over; each starts the DC predictions afresh.
        if (coded.finishSegment() != 0xD0 + (restarts++ & 7)) return std::nullopt;
        bits = JpegBitReader(coded.startSegment());
        for (int i = 0; i < scan.componentCount; ++i) states[i].prediction = 0;
        left = scan.restartInterval - 1;
      }
      coded.keepAhead(bits);
      if (!decodeMCU(bits, order, scan.componentCount, mcuX, mcuY)) return std::nullopt;
      // The library reads past the end of the data only to find it damaged.
      if (coded.overrun(bits)) return std::nullopt;
    }
  }
  // A one-scan file ends with the end-of-image marker; a first scan is followed by the next one's tables
  // or header (or the end).
  const int after = coded.finishSegment();
  if (scan.dcOnly ? after < 0 || (after >= 0xD0 && after <= 0xD7) : after != 0xD9) return std::nullopt;

  picture.pixels = core::LargeBlock::allocate(static_cast<size_t>(picture.width) * picture.height * 4,
                                              core::LargeBlock::Lifetime::Passing);
  if (picture.pixels.empty()) return std::nullopt;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* rows[JpegScanInfo::kMaxComponents] = {};
    for (int i = 0; i < scan.componentCount; ++i) rows[i] = states[i].plane + static_cast<size_t>(y) * stride;
    convertRow(rows, scan.ycc, picture.width,
               picture.pixels.data() + static_cast<size_t>(y) * picture.width * 4);
  }
  return picture;
}

}  // namespace gfx::codecs
