#include "platform/core/parallel_parts.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/thread.h"

namespace core {

namespace {

// One job. Parts are claimed by number, so each runs once whoever claims it; the caller waits until every
// claimed part has ended, so no part runs after it returns. A worker that comes late holds the job itself
// (shared), never the caller's function, which it reaches only through a part it claimed.
//
// Part 0 is the caller's, however quick the workers are: a job whose caller's part serves the others
// (makeInOrder hands every result over on the caller's lane) would otherwise wait forever when workers
// woken before the caller got to its parts took them all.
class Job {
 public:
  Job(const std::function<void(size_t)>& part, size_t parts) : part_(&part), parts_(parts) {}

  void workAsCaller() {
    run(0);
    work();
  }

  void work() {
    for (size_t i; (i = next_.fetch_add(1)) < parts_;) run(i);
  }

  void run(size_t i) {
    (*part_)(i);
    if (ended_.fetch_add(1) + 1 == parts_) {
      std::lock_guard<std::mutex> lock(mutex_);
      allEnded_.notify_all();
    }
  }

  void waitForAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    allEnded_.wait(lock, [this] { return ended_.load() == parts_; });
  }

 private:
  const std::function<void(size_t)>* part_;
  const size_t parts_;
  std::atomic<size_t> next_{1};  // part 0 is the caller's
  std::atomic<size_t> ended_{0};
  std::mutex mutex_;
  std::condition_variable allEnded_;
};

class WorkerPool {
 public:
  explicit WorkerPool(size_t workers) : process_(getpid()), workers_(workers) {
    for (size_t i = 0; i < workers; ++i) detachThread("parallel parts", [this] { serve(); });
  }

  // False when the caller must run the parts itself: the workers are held by another job, or this is a
  // forked child, whose parent's workers (and whose copy of their lock) are not its own.
  bool tryRun(size_t parts, const std::function<void(size_t)>& part) {
    if (workers_ == 0 || getpid() != process_ || held_.exchange(true)) return false;
    auto job = std::make_shared<Job>(part, parts);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      current_ = job;
      ++generation_;
    }
    // As many workers as there are parts beside the caller's; one more would only find nothing to claim.
    for (size_t i = 1; i < std::min(parts, workers_ + 1); ++i) wake_.notify_one();
    job->workAsCaller();
    job->waitForAll();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      current_.reset();
    }
    held_ = false;
    return true;
  }

 private:
  // A worker's life: it waits for a job it has not seen and helps with it.
  void serve() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return generation_ != seen && current_; });
      seen = generation_;
      std::shared_ptr<Job> job = current_;
      lock.unlock();
      job->work();
      job.reset();
      lock.lock();
    }
  }

  const pid_t process_;
  const size_t workers_;
  std::atomic<bool> held_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::shared_ptr<Job> current_;
  uint64_t generation_ = 0;
};

WorkerPool& pool() {
  // Never destroyed: its workers wait for the process's whole life.
  static WorkerPool* const workers = new WorkerPool(processorsAvailable() - 1);
  return *workers;
}

}  // namespace

size_t processorsAvailable() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

size_t partsFor(size_t items, size_t minItemsPerPart) {
  static const size_t processors = processorsAvailable();
  return std::clamp<size_t>(items / std::max<size_t>(minItemsPerPart, 1), 1, processors);
}

void runInParts(size_t parts, const std::function<void(size_t part)>& part) {
  if (parts == 0) return;
  if (parts > 1 && pool().tryRun(parts, part)) return;
  for (size_t i = 0; i < parts; ++i) part(i);
}

PartRange partRange(size_t items, size_t parts, size_t part, size_t alignment) {
  alignment = std::max<size_t>(alignment, 1);
  parts = std::max<size_t>(parts, 1);
  const size_t blocks = items / alignment;
  const size_t perPart = blocks / parts, extra = blocks % parts;
  auto start = [&](size_t p) { return (p * perPart + std::min(p, extra)) * alignment; };
  return {start(part), part + 1 >= parts ? items : start(part + 1)};
}

}  // namespace core
