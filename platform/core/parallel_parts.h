// Splits one piece of work into parts that run at once: on worker threads kept for the purpose and on the
// calling thread, which waits for them all.
//
// Meant for passes over large buffers (a photo's pixels) that the caller would otherwise run alone, where
// waking a worker costs far less than the part it takes. The workers start with the first job of a process
// and stay for its life, waiting, so that a job does not pay for starting threads.
//
// One job holds the workers at a time. A job that finds them held (by another thread, or by the caller's own
// job when a part asks for parts) runs its parts on the calling thread, one after another: never a wait on
// other work, never a deadlock. So does a forked child, which has none of its parent's workers.
#pragma once

#include <cstddef>
#include <functional>

namespace core {

// The number of processors this process may run on (at least 1): parts beyond it only wait for a core.
size_t processorsAvailable();

// How many parts `items` of work should be split into: one per processor available, but none with fewer
// than `minItemsPerPart` (at least 1 part).
size_t partsFor(size_t items, size_t minItemsPerPart);

// Runs part(0) ... part(parts - 1), each exactly once, and returns when every one has ended; what the parts
// wrote is then visible to the caller. part(0) runs on the calling thread. Parts must not throw.
void runInParts(size_t parts, const std::function<void(size_t part)>& part);

// The first `items` split into `parts` ranges of nearly equal size, each but the last a multiple of
// `alignment` items long (a multiple of `alignment` is also where every range begins): the range of `part`
// as [begin, end).
struct PartRange {
  size_t begin = 0;
  size_t end = 0;
};
PartRange partRange(size_t items, size_t parts, size_t part, size_t alignment = 1);

}  // namespace core
