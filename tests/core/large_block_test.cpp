#include "platform/core/large_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/sanitizers.h"

namespace {

using core::LargeBlock;

bool allZero(const LargeBlock& block, size_t from = 0) {
  const auto bytes = block.bytes();
  return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                     [](uint8_t b) { return b == 0; });
}

TEST(LargeBlockTest, BlocksOfEverySizeComeClearedAndLargeOnesOnLargePageBoundaries) {
  struct Case {
    size_t bytes;
    LargeBlock::Lifetime lifetime;
    size_t capacity;  // what the block takes
  } cases[] = {
      {0, LargeBlock::Lifetime::Kept, 1},  // an empty request still gives a usable block
      {100, LargeBlock::Lifetime::Passing, 100},
      {core::kLargePageBytes - 1, LargeBlock::Lifetime::Kept, core::kLargePageBytes - 1},
      {core::kLargePageBytes, LargeBlock::Lifetime::Kept, core::kLargePageBytes},
      {3 * core::kLargePageBytes + 5, LargeBlock::Lifetime::Kept, 3 * core::kLargePageBytes + 5},
      // Passing blocks from the threshold on take whole large pages.
      {LargeBlock::kPassingWholePagesFrom, LargeBlock::Lifetime::Passing, core::kLargePageBytes},
      {core::kLargePageBytes + 1, LargeBlock::Lifetime::Passing, 2 * core::kLargePageBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    LargeBlock block = LargeBlock::allocate(c.bytes, c.lifetime);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block.size(), std::max<size_t>(c.bytes, 1));
    EXPECT_EQ(block.capacity(), c.capacity);
    EXPECT_TRUE(allZero(block));
    if (c.capacity >= core::kLargePageBytes) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data()) % core::kLargePageBytes, 0u);
    }
    std::memset(block.data(), 0xAB, block.size());
#if !defined(QUILT_ADDRESS_SANITIZER)
    // Every byte of the capacity is writable (the address sanitizer reports a write past size(), below).
    std::memset(block.data(), 0xAB, block.capacity());
#endif
  }
}

// The sanitizer watches every block as it watches any heap buffer: a picture's or a file's of megabytes, the
// unused end of a block that takes whole large pages, and the bytes a block gave up.
TEST(LargeBlockDeathTest, AByteWrittenPastTheEndIsReportedAtEverySize) {
#if !defined(QUILT_ADDRESS_SANITIZER)
  GTEST_SKIP() << "only the address sanitizer sees a write past a block";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    size_t bytes;
    LargeBlock::Lifetime lifetime;
    size_t shrunkTo;  // when below bytes, shrinkTo this
    size_t grownTo;   // then, when above the size, growTo this
    const char* why;
  } cases[] = {
      {100, LargeBlock::Lifetime::Kept, SIZE_MAX, 0, "a small block"},
      {core::kLargePageBytes, LargeBlock::Lifetime::Kept, SIZE_MAX, 0, "a block of one large page"},
      {3 * core::kLargePageBytes + 5, LargeBlock::Lifetime::Kept, SIZE_MAX, 0, "a picture of megabytes"},
      {LargeBlock::kPassingWholePagesFrom, LargeBlock::Lifetime::Passing, SIZE_MAX, 0,
       "a passing block, into its unused large page"},
      {core::kLargePageBytes + 1, LargeBlock::Lifetime::Passing, SIZE_MAX, 0,
       "a passing block, into its unused second large page"},
      {3 * core::kLargePageBytes + 5, LargeBlock::Lifetime::Kept, 1000, 0, "a block shrunk to 1000 bytes"},
      {core::kLargePageBytes + 1, LargeBlock::Lifetime::Passing, 1000, 5000,
       "a passing block shrunk and grown again within its pages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    LargeBlock block = LargeBlock::allocate(c.bytes, c.lifetime);
    ASSERT_FALSE(block.empty());
    block.shrinkTo(c.shrunkTo);
    if (c.grownTo > block.size()) {
      ASSERT_TRUE(block.growTo(c.grownTo, c.lifetime));
    }
    // Every byte in use is writable.
    std::memset(block.data(), 0xAB, block.size());
    volatile uint8_t* const data = block.data();
    const size_t end = block.size();
    EXPECT_DEATH(data[end] = 1, "AddressSanitizer");
  }
#endif
}

TEST(LargeBlockTest, GrowingKeepsTheBytesAndClearsTheRest) {
  for (size_t start : {size_t{16}, core::kLargePageBytes + 3}) {
    SCOPED_TRACE(start);
    LargeBlock block = LargeBlock::allocate(start);
    std::memset(block.data(), 7, start);
    ASSERT_TRUE(block.growTo(start + core::kLargePageBytes));
    EXPECT_EQ(block.size(), start + core::kLargePageBytes);
    EXPECT_TRUE(std::all_of(block.data(), block.data() + start, [](uint8_t b) { return b == 7; }));
    EXPECT_TRUE(allZero(block, start));

    // Bytes given up and taken back within the capacity come back cleared.
    block.shrinkTo(4);
    EXPECT_EQ(block.size(), 4u);
    ASSERT_TRUE(block.growTo(8));
    EXPECT_EQ(block.bytes()[3], 7);
    EXPECT_TRUE(allZero(block, 4));
  }
}

TEST(LargeBlockTest, OwnershipMoves) {
  LargeBlock first = LargeBlock::allocate(core::kLargePageBytes * 2);
  uint8_t* const data = first.data();
  LargeBlock second = std::move(first);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(first.size(), 0u);
  EXPECT_EQ(second.data(), data);
  second = LargeBlock::allocate(10);  // the mapped block is given back here
  EXPECT_EQ(second.size(), 10u);
  LargeBlock third;
  third = std::move(second);
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(third.size(), 10u);
}

TEST(ReusableMemory, IsAlignedAsAskedWritableAndFreedAtEverySize) {
  for (size_t bytes : {size_t{1}, size_t{4096}, core::kLargePageBytes - 1, core::kLargePageBytes,
                       3 * core::kLargePageBytes + 5}) {
    for (size_t alignment : {size_t{16}, size_t{64}}) {
      SCOPED_TRACE(std::to_string(bytes) + " bytes at " + std::to_string(alignment));
      void* memory = core::allocateReusable(bytes, alignment);
      ASSERT_NE(memory, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % alignment, 0u);
      std::memset(memory, 0x5A, bytes);
      EXPECT_EQ(static_cast<uint8_t*>(memory)[bytes - 1], 0x5A);
      core::freeReusable(memory, alignment);
    }
  }
}

}  // namespace
