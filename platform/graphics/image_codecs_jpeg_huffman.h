// Huffman decoding of a JPEG scan's coefficients, for the decoder that takes only the coefficients a
// reduced picture needs (image_codecs_jpeg_eighth.h).
//
// Each code table is turned into a lookup of the next kLookupBits bits of the data that tells, for most
// codes, everything about one coefficient at once: how many bits it takes together with its value bits,
// how far it moves along the block, its value, and whether it ends the block. Codes longer than the
// lookup (or whose value bits do not fit beside them) take a slower walk over the code lengths.
// Not for use outside the graphics library.
#pragma once

#include <cstdint>

#include "platform/graphics/image_codecs_jpeg_bits.h"

namespace gfx::codecs {

// A code table as a JPEG file defines it: how many codes there are of each length, and their symbols in
// code order.
struct JpegHuffmanTable {
  uint8_t counts[17] = {};  // counts[n]: codes n bits long (counts[0] is unused)
  uint8_t symbols[256] = {};
};

// One code table ready for decoding. Building it checks the table as the library does; a table the
// library would refuse is not ready.
class JpegHuffmanDecoder {
 public:
  static constexpr int kLookupBits = 12;

  // What the table decodes: DC differences, AC coefficients with their values, or AC coefficients only
  // stepped over.
  enum class Use { DC, ACValues, ACSkipped };

  // Lookup entries: the bits to take (0: use the slow walk), how far along the block the position moves
  // (the zeros skipped and the coefficient itself), whether the block ends, and the coefficient's value.
  static constexpr uint32_t kTakeMask = 31;
  static constexpr int kAdvanceShift = 5;
  static constexpr uint32_t kAdvanceMask = 31;
  static constexpr uint32_t kEndOfBlock = 1u << 10;
  static constexpr int kValueShift = 16;
  // Tables of skipped coefficients hold other entries: every whole coefficient the looked-up bits hold,
  // up to the end of the block, as a run: its bits (in the lowest bits, so that a shift by the entry takes
  // them; 0: use the slow walk), how far it moves along the block (one more when it ends the block, so
  // that the sum passes 64 only for a run that would leave the block) and whether it ends the block.
  // Above them is the first coefficient alone as a value entry holds it, without its value, for the
  // last coefficients of a block; its bits may go past the looked-up bits (a code within them followed
  // by more value bits), and then the run is empty.
  static constexpr uint32_t kRunTakeMask = 63;
  static constexpr int kRunAdvanceShift = 8;
  static constexpr uint32_t kRunAdvanceMask = 127;
  static constexpr uint32_t kRunEndsBlock = 1u << 15;
  static constexpr int kFirstShift = 16;

  // Whether the table is one the library accepts (at most 256 codes, none of them all ones, at most
  // 16 bits long). For a DC table every symbol must be a bit count of at most 15 too.
  bool build(const JpegHuffmanTable& table, Use use);

  uint32_t lookup(const JpegBitReader& bits) const { return lookup_[bits.peek(kLookupBits)]; }

  // The slow walk: the symbol of the code at the start of `next16` (the next 16 bits of the data) and
  // the code's length, or nothing for bits that are no code of the table.
  struct Code {
    int symbol = -1;
    int length = 0;
  };
  Code decodeSlow(uint32_t next16) const;
  // The same on the reader, taking the code's bits; -1 for bits that are no code. At least 16 bits must
  // be available.
  int decodeSlow(JpegBitReader& bits) const {
    const Code code = decodeSlow(bits.peek(16));
    bits.skip(code.length);
    return code.symbol;
  }

  // The value of `size` value bits, as the JPEG sign convention reads them.
  static int extend(uint32_t raw, int size) {
    return size == 0                  ? 0
           : raw < (1u << (size - 1)) ? static_cast<int>(raw) - static_cast<int>((1u << size) - 1)
                                      : static_cast<int>(raw);
  }

 private:
  void addRuns();

  uint32_t lookup_[1 << kLookupBits] = {};
  int32_t maxCode_[18] = {};      // largest code of each length, -1 when there is none
  int32_t valueOffset_[18] = {};  // added to a code of that length to find its symbol's index
  uint8_t symbols_[256] = {};
};

}  // namespace gfx::codecs
