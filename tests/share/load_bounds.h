// What loading from a service may cost the window: the main thread's longest turn, in its own processor
// time (the stall probe, platform/core/loop_turns.h), and the memory the process takes meanwhile.
//
// The goals hold in an optimised build without sanitizers: three frames (50 ms) and well under 100 MB for a
// program that starts near 20 MB. The sanitizers slow the program several times over, and the address
// sanitizer keeps freed heap blocks resident for a while (its quarantine), which the resident peak counts
// as well; there the bounds still catch the faults these tests are about (turns of seconds, gigabytes
// decoded), and bench/ measures the goals themselves.
#pragma once

#include <cstdint>

#include "platform/core/memory_stats.h"
#include "platform/core/sanitizers.h"

namespace share_test {

#if defined(QUILT_ADDRESS_SANITIZER) || defined(QUILT_THREAD_SANITIZER)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#if defined(NDEBUG)
inline constexpr bool kOptimised = true;
#else
inline constexpr bool kOptimised = false;
#endif

inline constexpr double kLongestTurnBound = kOptimised && !kSanitized ? 0.05 : 0.5;
inline constexpr int64_t kMemoryGrowthBound = (kSanitized ? int64_t{256} : int64_t{80}) << 20;

// The growth of the process's resident peak over a piece of work, pictures mapped on their own included.
class MemoryPeak {
 public:
  MemoryPeak() {
    core::restartResidentPeak();
    if (const auto memory = core::readProcessMemory()) start_ = memory->resident;
  }

  // Bytes above the start at the peak so far; -1 when the figures cannot be read.
  int64_t grownBytes() const {
    const auto memory = core::readProcessMemory();
    return memory ? static_cast<int64_t>(memory->residentPeak) - static_cast<int64_t>(start_) : -1;
  }

 private:
  uint64_t start_ = 0;
};

}  // namespace share_test
