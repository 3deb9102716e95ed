#include "platform/core/large_block.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/core/sanitizers.h"

#if defined(QUILT_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace core {

namespace {

size_t systemPageBytes() {
  static const size_t bytes = [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : size_t{4096};
  }();
  return bytes;
}

// The address sanitizer watches its own heap only, not memory a program maps itself: in a build with it,
// large blocks come from the heap too, so that a byte read or written past a picture is reported as it is
// past any smaller buffer. The unused bytes after size() are marked unusable there for the same reason.
#if defined(QUILT_ADDRESS_SANITIZER)
constexpr bool kLargeBlocksMapped = false;
void markUnused(uint8_t* from, size_t bytes) {
  ASAN_POISON_MEMORY_REGION(from, bytes);
}
void markInUse(uint8_t* from, size_t bytes) {
  ASAN_UNPOISON_MEMORY_REGION(from, bytes);
}
#else
constexpr bool kLargeBlocksMapped = true;
void markUnused(uint8_t*, size_t) {}
void markInUse(uint8_t*, size_t) {}
#endif

bool isMapped(size_t capacity) {
  return kLargeBlocksMapped && capacity >= kLargePageBytes;
}

// Addresses and sizes to whole large pages (kLargePageBytes is a power of two).
uintptr_t roundDownToLargePage(uintptr_t value) {
  return value & ~(uintptr_t{kLargePageBytes} - 1);
}
uintptr_t roundUpToLargePage(uintptr_t value) {
  return roundDownToLargePage(value + kLargePageBytes - 1);
}

size_t mappedLength(size_t capacity) {
  const size_t page = systemPageBytes();
  return (capacity + page - 1) / page * page;
}

// Maps `bytes` (rounded up to whole small pages) at an address on a large-page boundary: one more large
// page is mapped than needed and what lies before the boundary and after the block is given back.
// Fresh anonymous memory reads as zero.
void* mapAligned(size_t bytes) {
  const size_t length = mappedLength(bytes);
  if (length > SIZE_MAX - kLargePageBytes) return nullptr;
  void* raw =
      ::mmap(nullptr, length + kLargePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = roundUpToLargePage(start);
  if (aligned > start) ::munmap(raw, aligned - start);
  const uintptr_t end = start + length + kLargePageBytes;
  if (end > aligned + length) ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
  // Only a request: refused where large pages are switched off or the kernel lacks them, and then the
  // block is simply backed by small pages.
  ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

// A zero-filled block of `capacity` bytes, large ones on a large-page boundary.
void* allocateCleared(size_t capacity) {
  if (capacity < kLargePageBytes) return std::calloc(capacity, 1);
  if (isMapped(capacity)) return mapAligned(capacity);
  void* memory = nullptr;
  if (::posix_memalign(&memory, kLargePageBytes, capacity) != 0) return nullptr;
  std::memset(memory, 0, capacity);
  return memory;
}

}  // namespace

LargeBlock LargeBlock::allocate(size_t bytes, Lifetime lifetime) noexcept {
  LargeBlock block;
  if (bytes == 0) bytes = 1;
  size_t capacity = bytes;
  if (lifetime == Lifetime::Passing && bytes >= kPassingWholePagesFrom && bytes <= SIZE_MAX - kLargePageBytes)
    capacity = roundUpToLargePage(bytes);
  void* memory = allocateCleared(capacity);
  if (!memory) return block;
  block.data_ = static_cast<uint8_t*>(memory);
  block.size_ = bytes;
  block.capacity_ = capacity;
  markUnused(block.data_ + bytes, capacity - bytes);
  return block;
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    release(data_, capacity_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

LargeBlock::~LargeBlock() {
  release(data_, capacity_);
}

void LargeBlock::shrinkTo(size_t bytes) {
  if (bytes >= size_) return;
  markUnused(data_ + bytes, size_ - bytes);
  size_ = bytes;
}

bool LargeBlock::growTo(size_t bytes, Lifetime lifetime) noexcept {
  if (bytes <= capacity_) {
    // Bytes given up by shrinkTo are taken back cleared, as a new block's would be.
    if (bytes > size_) {
      markInUse(data_ + size_, bytes - size_);
      std::memset(data_ + size_, 0, bytes - size_);
      size_ = bytes;
    }
    return true;
  }
  LargeBlock bigger = allocate(bytes, lifetime);
  if (bigger.empty()) return false;
  if (size_ > 0) std::memcpy(bigger.data_, data_, size_);
  *this = std::move(bigger);
  return true;
}

void LargeBlock::release(void* data, size_t capacity) noexcept {
  if (!data) return;
  if (isMapped(capacity)) {
    ::munmap(data, mappedLength(capacity));
  } else {
    std::free(data);
  }
}

void* allocateReusable(size_t bytes, size_t alignment) {
  void* memory = ::operator new (bytes, std::align_val_t{alignment});
  // The whole large pages inside the block. Aligning the block itself to them would make the heap hand
  // it to the system and back on every use (blocks of 32 MiB and more are never kept), which costs more
  // than the pages at its ends.
  const auto start = reinterpret_cast<uintptr_t>(memory);
  const uintptr_t first = roundUpToLargePage(start);
  const uintptr_t end = roundDownToLargePage(start + bytes);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  return memory;
}

void freeReusable(void* memory, size_t alignment) noexcept {
  ::operator delete (memory, std::align_val_t{alignment});
}

}  // namespace core
