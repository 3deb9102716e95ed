// Owned, zero-filled memory for a whole file or a picture's pixels: blocks of megabytes.
//
// A block of kLargePageBytes or more is mapped on its own, aligned to the 2 MiB pages of the processor,
// and the kernel is asked to back it with such pages (transparent huge pages, which most systems grant
// when a program asks): one page fault then brings in 2 MiB instead of 4 KiB. Touching fresh memory is
// much of the cost of reading a photo file or decoding a picture where faults are dear, as in virtual
// machines, where each one goes through the host: on one such machine the first touch of 64 MiB took
// 180 ms in small pages and 5-11 ms in large ones, and reading a 3.7 MB photo file into fresh memory
// 15 ms against under 1 ms. Where no large page is free, or the system has them switched off, the kernel
// backs the block with small pages like any other memory. Smaller blocks come from the heap, and so do large
// ones in a build with the address sanitizer, which watches only its heap: there a read or write past
// size() is reported for every block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace core {

inline constexpr size_t kLargePageBytes = size_t{2} << 20;

class LargeBlock {
 public:
  // How long a block lives. A passing one lives only while one job runs (a file being decoded, a
  // decoder's working planes): from kPassingWholePagesFrom on it takes whole large pages, the last one
  // partly unused, which bring it in fastest; size() is still what was asked for.
  enum class Lifetime { Kept, Passing };
  static constexpr size_t kPassingWholePagesFrom = size_t{256} << 10;

  LargeBlock() = default;
  // A zero-filled block of `bytes` bytes (at least one); an empty block when there is no memory for it.
  static LargeBlock allocate(size_t bytes, Lifetime lifetime = Lifetime::Kept) noexcept;

  LargeBlock(LargeBlock&& other) noexcept;
  LargeBlock& operator=(LargeBlock&& other) noexcept;
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;
  ~LargeBlock();

  uint8_t* data() const { return data_; }
  // The bytes in use: the whole block unless shrinkTo lowered it.
  size_t size() const { return size_; }
  bool empty() const { return data_ == nullptr; }
  std::span<uint8_t> bytes() const { return {data_, size_}; }

  // Uses only the first `bytes` bytes from now on (no more than size()); the memory stays allocated.
  void shrinkTo(size_t bytes);
  // A block of `bytes` bytes (no fewer than size()) that starts with this one's bytes, the rest zero;
  // false, and this block unchanged, when there is no memory for it.
  [[nodiscard]] bool growTo(size_t bytes, Lifetime lifetime = Lifetime::Kept) noexcept;

  // The bytes the block holds, at least size().
  size_t capacity() const { return capacity_; }

 private:
  static void release(void* data, size_t capacity) noexcept;

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Heap memory for buffers made and let go again and again, such as a filter's output: the heap keeps
// freed blocks for the next one, so that only the first ones are fresh memory, and the whole large pages
// inside a block are asked for as above. Uninitialised; at least `alignment` aligned (a power of two).
// Throws std::bad_alloc when there is no memory. Free with freeReusable and the same alignment.
void* allocateReusable(size_t bytes, size_t alignment);
void freeReusable(void* memory, size_t alignment) noexcept;

}  // namespace core
