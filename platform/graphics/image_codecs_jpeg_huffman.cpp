#include "platform/graphics/image_codecs_jpeg_huffman.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace gfx::codecs {

namespace {

using Decoder = JpegHuffmanDecoder;

// The lookup entry of a code `length` bits long for its symbol, where `following` holds the
// kLookupBits - length bits after the code. 0 when the entry must take the slow walk. Where the values
// are not wanted, a coefficient whose value bits go past the looked-up bits is still taken whole.
uint32_t entryFor(int symbol, int length, uint32_t following, Decoder::Use use) {
  const bool dc = use == Decoder::Use::DC;
  const int spare = Decoder::kLookupBits - length;
  const int size = dc ? symbol : symbol & 15;  // value bits after the code
  const int run = dc ? 0 : symbol >> 4;        // zeros before the coefficient
  if (!dc && size == 0) {
    // Sixteen zeros, or (any other run) the end of the block.
    return run == 15 ? static_cast<uint32_t>(length) | (16u << Decoder::kAdvanceShift)
                     : static_cast<uint32_t>(length) | Decoder::kEndOfBlock;
  }
  if (size > spare) {
    return use == Decoder::Use::ACSkipped ? static_cast<uint32_t>(length + size) |
                                                (static_cast<uint32_t>(run + 1) << Decoder::kAdvanceShift)
                                          : 0;
  }
  const uint32_t raw = size == 0 ? 0 : following >> (spare - size);
  const auto value = static_cast<uint32_t>(Decoder::extend(raw, size));
  return static_cast<uint32_t>(length + size) | (static_cast<uint32_t>(run + 1) << Decoder::kAdvanceShift) |
         (value << Decoder::kValueShift);
}

}  // namespace

bool JpegHuffmanDecoder::build(const JpegHuffmanTable& table, Use use) {
  const bool dc = use == Use::DC;
  int total = 0;
  for (int length = 1; length <= 16; ++length) total += table.counts[length];
  if (total > 256) return false;
  if (dc && std::any_of(table.symbols, table.symbols + total, [](uint8_t s) { return s > 15; })) return false;
  std::copy(table.symbols, table.symbols + 256, symbols_);
  std::fill(std::begin(lookup_), std::end(lookup_), 0u);
  // Canonical codes: each length's codes follow the previous length's, doubled.
  uint32_t code = 0;
  int index = 0;
  for (int length = 1; length <= 16; ++length) {
    valueOffset_[length] = index - static_cast<int32_t>(code);
    for (int i = 0; i < table.counts[length]; ++i, ++code, ++index) {
      if (code >= (1u << length)) return false;  // more codes than the length holds
      if (length > kLookupBits) continue;
      const int spare = kLookupBits - length;
      for (uint32_t following = 0; following < (1u << spare); ++following)
        lookup_[(code << spare) | following] = entryFor(table.symbols[index], length, following, use);
    }
    maxCode_[length] = table.counts[length] ? static_cast<int32_t>(code) - 1 : -1;
    // The codes of a length must leave at least one code free (no code of all ones).
    if (code >= (1u << length)) return false;
    code <<= 1;
  }
  maxCode_[17] = -1;
  if (use == Use::ACSkipped) addRuns();
  return true;
}

void JpegHuffmanDecoder::addRuns() {
  constexpr uint32_t kAll = (1u << kLookupBits) - 1;
  const std::vector<uint32_t> single(std::begin(lookup_), std::end(lookup_));
  for (uint32_t index = 0; index <= kAll; ++index) {
    const uint32_t first = single[index];
    if (!(first & kTakeMask)) continue;
    // Whole coefficients one after another, each looked up in the bits after the one before; an entry
    // taking more bits than remain reads past the looked-up bits and ends the run.
    uint32_t taken = 0, advance = 0;
    bool ends = false;
    while (true) {
      const uint32_t next = single[(index << taken) & kAll];
      const uint32_t take = next & kTakeMask;
      if (take == 0 || taken + take > kLookupBits) break;
      taken += take;
      if (next & kEndOfBlock) {
        ends = true;
        ++advance;
        break;
      }
      advance += (next >> kAdvanceShift) & kAdvanceMask;
    }
    lookup_[index] = ((first & (kTakeMask | (kAdvanceMask << kAdvanceShift) | kEndOfBlock)) << kFirstShift) |
                     taken | (advance << kRunAdvanceShift) | (ends ? kRunEndsBlock : 0);
  }
}

JpegHuffmanDecoder::Code JpegHuffmanDecoder::decodeSlow(uint32_t next16) const {
  for (int length = 1; length <= 16; ++length) {
    const auto code = static_cast<int32_t>(next16 >> (16 - length));
    if (code <= maxCode_[length]) return {symbols_[valueOffset_[length] + code], length};
  }
  return {};
}

}  // namespace gfx::codecs
