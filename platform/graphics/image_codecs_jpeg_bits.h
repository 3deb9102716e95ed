// Reading the bits of a JPEG scan's coded data: the data between markers with its stuffed zero bytes taken
// out, gathered a bounded piece at a time, and a reader of its bits several bytes at a time.
// Not for use outside the graphics library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace gfx::codecs {

// Bytes a reader may read beyond the gathered data: one MCU of at most 10 blocks takes at most 248 bytes
// per block (a 31-bit DC and 63 AC coefficients of 31 bits), and the reader looks 8 bytes ahead.
inline constexpr size_t kJpegBitPadding = 4096;

class JpegBitReader {
 public:
  explicit JpegBitReader(const uint8_t* data) : next_(data) { refill(); }

  // Makes at least 56 bits available.
  void refill() {
    uint64_t word;
    std::memcpy(&word, next_, sizeof word);
    bits_ |= __builtin_bswap64(word) >> count_;
    next_ += (63 - count_) >> 3;
    count_ |= 56;
  }
  void refillBelow(int needed) {
    if (count_ < needed) refill();
  }
  // The next n bits (1 <= n <= the available bits), first bit highest.
  uint32_t peek(int n) const { return static_cast<uint32_t>(bits_ >> (64 - n)); }
  // Takes n bits (0 <= n <= the available bits; only the low 6 bits of n count).
  void skip(uint32_t n) {
    bits_ <<= n & 63;
    count_ -= static_cast<int>(n & 63);
  }

  // The next byte to load, and the bits loaded but not yet taken.
  const uint8_t* next() const { return next_; }
  int unread() const { return count_; }
  // The data was moved `bytes` toward its start.
  void moveBack(size_t bytes) { next_ -= bytes; }

 private:
  const uint8_t* next_;
  uint64_t bits_ = 0;  // unread bits, the next one highest; bits below the count are zero or repeats
  int count_ = 0;
};

// The coded data of a scan, segment by segment (each restart marker ends one), gathered into a buffer of
// bounded size as a reader goes through it, so that it stays in the cache and a large file costs no
// second copy.
class JpegCodedData {
 public:
  JpegCodedData(const uint8_t* data, size_t size);

  // Starts gathering the next segment; a reader of it starts at the address returned.
  const uint8_t* startSegment();
  // Called before each MCU: when the reader nears the end of what is gathered, moves the unread data to
  // the front and gathers more.
  void keepAhead(JpegBitReader& bits) {
    if (ended_ || static_cast<size_t>(bits.next() - buffer_.get()) + kJpegBitPadding <= filled_) return;
    moveAndGather(bits);
  }
  // Whether the reader has taken bits beyond the end of the segment (it reads zeros there).
  bool overrun(const JpegBitReader& bits) const {
    const size_t taken = (dropped_ + static_cast<size_t>(bits.next() - buffer_.get())) * 8 - bits.unread();
    return ended_ && taken > (dropped_ + filled_) * 8;
  }
  // Steps over what is left of the segment and returns the code of the marker that ends it, or -1 when
  // the data ends first.
  int finishSegment();

 private:
  static constexpr size_t kCapacity = size_t{64} << 10;

  void gather();
  void moveAndGather(JpegBitReader& bits);

  const uint8_t* next_;  // the next byte of the file's data to gather
  const uint8_t* end_;
  std::unique_ptr<uint8_t[]> buffer_;  // kCapacity bytes and the padding
  size_t filled_ = 0;                  // bytes gathered in the buffer
  size_t dropped_ = 0;                 // bytes of the segment moved out of the buffer's front
  bool ended_ = false;                 // the whole segment is gathered
  int marker_ = -1;
};

}  // namespace gfx::codecs
