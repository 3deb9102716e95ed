#include "platform/core/run_loop.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glib-unix.h>
#include <glib.h>
#include <time.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/loop_turns.h"

namespace core {

namespace {

// A repeating timer never ticks more often than this, so a zero interval cannot starve the loop.
constexpr double kMinimumRepeatInterval = 1e-4;

double sanitizedDelay(double seconds) {
  return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// The process's main thread is the one whose thread id equals the process id.
bool onProcessMainThread() {
  thread_local const bool isMain = gettid() == getpid();
  return isMain;
}

}  // namespace

namespace {

// The stall probe (see loop_turns.h). Turns run on the main thread only; the longest is read from anywhere.
//
// Reading the thread's processor time is a system call, which a server turning the loop a dozen times a
// request would pay twice a turn. So a turn starts from a reading less than kCpuReadingReuse old where
// there is one (the turn may then count up to that much of the processor time spent just before it),
// and reads again at its end only when it lasted long enough to raise the longest processor time.
constexpr double kCpuReadingReuse = 0.001;

struct TurnProbe {
  MonotonicClock clock;
  std::atomic<double> longest{0};
  std::atomic<double> longestCpu{0};
  int depth = 0;               // turns running inside one another
  double excluded = 0;         // of the innermost turn: time spent running the loop again inside it
  double excludedCpu = 0;      // the same in the main thread's processor time
  double cpuReading = 0;       // the main thread's processor time when last read
  double cpuReadingTime = -1;  // and the clock's time then; negative before the first reading
};
TurnProbe turnProbe;

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double readCpu(TurnProbe& p, double now) {
  p.cpuReading = threadCpuSeconds();
  p.cpuReadingTime = now;
  return p.cpuReading;
}

template <typename Work>
void asTurn(Work&& work) {
  TurnProbe& p = turnProbe;
  const double start = p.clock.now();
  const bool fresh = p.cpuReadingTime >= 0 && start - p.cpuReadingTime < kCpuReadingReuse;
  const double startCpu = fresh ? p.cpuReading : readCpu(p, start);
  const double outerExcluded = p.excluded, outerExcludedCpu = p.excludedCpu;
  p.excluded = p.excludedCpu = 0;
  ++p.depth;
  work();
  --p.depth;
  const double end = p.clock.now();
  const double own = end - start - p.excluded;
  const double excludedCpu = p.excludedCpu;
  p.excluded = outerExcluded;
  p.excludedCpu = outerExcludedCpu;
  if (own > p.longest.load()) p.longest.store(own);
  // A turn holds the processor no longer than it lasts.
  if (own <= p.longestCpu.load()) return;
  const double ownCpu = std::min(readCpu(p, end) - startCpu - excludedCpu, own);
  if (ownCpu > p.longestCpu.load()) p.longestCpu.store(ownCpu);
}

// The loop run again; inside a turn, its time is not the turn's own.
template <typename Run>
auto nested(Run&& run) {
  TurnProbe& p = turnProbe;
  if (p.depth == 0) return run();
  const double start = p.clock.now(), startCpu = threadCpuSeconds();
  auto result = run();
  p.excluded += p.clock.now() - start;
  p.excludedCpu += threadCpuSeconds() - startCpu;
  return result;
}

}  // namespace

class RunLoop::Impl {
 public:
  Impl() : context_(g_main_context_default()) {
    if (onProcessMainThread()) setThreadLogName("main");
    source_ = g_source_new(&sourceFuncs, sizeof(LoopSource));
    reinterpret_cast<LoopSource*>(source_)->impl = this;
    g_source_set_name(source_, "core::RunLoop");
    // Tasks may run nested loops (runUntil inside a task); the source must keep dispatching inside them.
    g_source_set_can_recurse(source_, TRUE);
    g_source_attach(source_, context_);
  }

  // The main loop is never destroyed; this only runs for completeness.
  ~Impl() {
    g_source_destroy(source_);
    g_source_unref(source_);
  }

  bool isMainThread() const { return onProcessMainThread(); }

  double now() const { return virtual_.load() ? virtualClock_.now() : monotonic_.now(); }
  bool usesVirtualClock() const { return virtual_.load(); }

  void post(std::function<void()> task) {
    if (!task) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      posted_.push_back(std::move(task));
    }
    wakeUp();
  }

  void postAndWait(std::function<void()> task) {
    if (!task) return;
    if (isMainThread()) {
      task();
      return;
    }
    struct Waiter {
      std::mutex mutex;
      std::condition_variable done;
      bool finished = false;
    };
    auto waiter = std::make_shared<Waiter>();
    post([waiter, &task] {
      task();
      std::lock_guard<std::mutex> lock(waiter->mutex);
      waiter->finished = true;
      waiter->done.notify_all();
    });
    std::unique_lock<std::mutex> lock(waiter->mutex);
    waiter->done.wait(lock, [&] { return waiter->finished; });
  }

  TaskId schedule(double delay, bool repeats, bool isTimer, std::function<void()> callback,
                  const void* owner) {
    if (!callback) return 0;
    TaskId id;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      id = nextId_++;
      Scheduled entry;
      entry.deadline = now() + delay;
      entry.seq = nextSeq_++;
      entry.interval = delay;
      entry.repeats = repeats;
      entry.isTimer = isTimer;
      entry.owner = owner;
      entry.callback = std::make_shared<std::function<void()>>(std::move(callback));
      queue_.emplace(Key{entry.deadline, entry.seq}, id);
      scheduled_.emplace(id, std::move(entry));
    }
    // The earliest deadline may have changed; let the context recompute its wait.
    wakeUp();
    return id;
  }

  void cancel(TaskId id, bool timers) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = scheduled_.find(id);
    if (it == scheduled_.end() || it->second.isTimer != timers) return;
    queue_.erase(Key{it->second.deadline, it->second.seq});
    scheduled_.erase(it);
  }

  void cancelOwner(const void* owner) {
    if (!owner) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
      if (!it->second.isTimer && it->second.owner == owner) {
        queue_.erase(Key{it->second.deadline, it->second.seq});
        it = scheduled_.erase(it);
      } else {
        ++it;
      }
    }
  }

  TaskId watchFd(int fd, FdEvents events, std::function<void(FdEvents)> callback) {
    const bool readable = hasEvent(events, FdEvents::Readable);
    const bool writable = hasEvent(events, FdEvents::Writable);
    if (fd < 0 || (!readable && !writable) || !callback) return 0;
    unsigned conditions = G_IO_HUP | G_IO_ERR;
    if (readable) conditions |= G_IO_IN | G_IO_PRI;
    if (writable) conditions |= G_IO_OUT;

    auto* watch = new Watch{this, 0, events, std::move(callback)};
    GSource* source = g_source_new(&fdSourceFuncs, sizeof(FdSource));
    auto* fdSource = reinterpret_cast<FdSource*>(source);
    fdSource->watch = watch;
    fdSource->fd = fd;
    fdSource->conditions = static_cast<GIOCondition>(conditions);
    fdSource->tag = g_source_add_unix_fd(source, fd, fdSource->conditions);
    g_source_set_name(source, "core::RunLoop fd watch");
    // GLib would take the fd out of its poll set around every call (two wake-ups of the loop a call, for
    // a server's socket several a request); the watch keeps itself from being called inside itself.
    g_source_set_can_recurse(source, TRUE);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      watch->id = nextId_++;
      watches_.emplace(watch->id, source);
    }
    const TaskId id = watch->id;  // read before attaching: from then on the watch may be removed and freed
    g_source_attach(source, context_);
    return id;
  }

  void removeWatch(TaskId id) {
    GSource* source = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = watches_.find(id);
      if (it == watches_.end()) return;
      source = it->second;
      watches_.erase(it);
    }
    g_source_destroy(source);
    g_source_unref(source);
  }

  void useClock(bool useVirtual) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The virtual clock starts at 0 each time it is asked for, also when it is already in use (a test's
    // second host), so that frames fall at the same times whatever ran before in the process.
    if (!useVirtual && !virtual_.load()) return;
    const double before = now();
    if (useVirtual) virtualClock_.set(0);
    virtual_.store(useVirtual);
    const double shift = now() - before;
    // Every entry keeps its remaining delay; the queue keeps its order.
    for (auto& [id, entry] : scheduled_) entry.deadline += shift;
    std::map<Key, TaskId> rebased;
    for (const auto& [key, id] : queue_) rebased.emplace(Key{key.first + shift, key.second}, id);
    queue_ = std::move(rebased);
    g_main_context_wakeup(context_);
  }

  void advanceBy(double seconds) {
    if (!virtual_.load()) {
      log("RunLoop: advanceBy needs the virtual clock");
      return;
    }
    const double target = virtualClock_.now() + sanitizedDelay(seconds);
    for (;;) {
      runPostedUntilEmpty();
      auto due = takeDue(target, std::numeric_limits<uint64_t>::max());
      if (!due) break;
      if (due->deadline > virtualClock_.now()) virtualClock_.set(due->deadline);
      fire(*due);
    }
    virtualClock_.set(target);
    runPending();
  }

  void runPending() {
    nested([this] {
      runPendingOnce();
      return true;
    });
  }

  void runPendingOnce() {
    while (runPass()) {
    }
    // Other sources of the context (fd watches, signals) that are ready now, once each.
    g_main_context_iteration(context_, FALSE);
    while (runPass()) {
    }
  }

  bool runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    if (done()) return true;
    const double end = monotonic_.now() + (std::isfinite(timeoutSeconds) ? timeoutSeconds : 0);
    for (;;) {
      const double remaining = end - monotonic_.now();
      if (remaining <= 0) return done();
      // A timeout source bounds the blocking wait of this iteration.
      GSource* bound =
          g_timeout_source_new(static_cast<guint>(std::ceil(std::min(remaining, 3600.0) * 1000)));
      g_source_set_callback(
          bound, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
      g_source_attach(bound, context_);
      g_main_context_iteration(context_, TRUE);
      g_source_destroy(bound);
      g_source_unref(bound);
      if (done()) return true;
    }
  }

  void run() {
    quit_.store(false);
    while (!quit_.load()) g_main_context_iteration(context_, TRUE);
  }

  void quit() {
    quit_.store(true);
    g_main_context_wakeup(context_);
  }

 private:
  using Key = std::pair<double, uint64_t>;  // deadline, then scheduling order

  // Makes a wait in poll() end so that new work is seen. The thread running the loop is not waiting while
  // it runs this, and looks at the work again before it next waits: waking it would only cost a write
  // to the wake-up descriptor (a server queues several steps for every request).
  void wakeUp() {
    if (!g_main_context_is_owner(context_)) g_main_context_wakeup(context_);
  }

  struct Scheduled {
    double deadline = 0;
    uint64_t seq = 0;
    double interval = 0;
    bool repeats = false;
    bool isTimer = false;
    const void* owner = nullptr;
    std::shared_ptr<std::function<void()>> callback;  // shared so it can run outside the lock
  };

  struct Due {
    TaskId id;
    double deadline;
    bool repeats;
    std::shared_ptr<std::function<void()>> callback;
  };

  struct Watch {
    Impl* impl;
    TaskId id;
    FdEvents events;
    std::function<void(FdEvents)> callback;
  };

  struct LoopSource {
    GSource base;
    Impl* impl;
  };

  // Takes the earliest entry due by `time` that was scheduled before `seqLimit`. Delayed calls leave the
  // table; a repeating timer stays in it (out of the queue) while it ticks.
  std::optional<Due> takeDue(double time, uint64_t seqLimit) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end() && it->first.first <= time; ++it) {
      if (it->first.second >= seqLimit) continue;
      const TaskId id = it->second;
      queue_.erase(it);
      auto entry = scheduled_.find(id);
      Due due{id, entry->second.deadline, entry->second.repeats, entry->second.callback};
      if (!due.repeats) scheduled_.erase(entry);
      return due;
    }
    return std::nullopt;
  }

  void fire(const Due& due) {
    asTurn(*due.callback);
    if (!due.repeats) return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = scheduled_.find(due.id);
    if (it == scheduled_.end()) return;  // invalidated while it ticked
    Scheduled& entry = it->second;
    const double current = now();
    double next = entry.deadline + entry.interval;
    if (next <= current)
      next = entry.deadline + entry.interval * (std::floor((current - entry.deadline) / entry.interval) + 1);
    entry.deadline = next;
    entry.seq = nextSeq_++;
    queue_.emplace(Key{entry.deadline, entry.seq}, due.id);
  }

  bool runPostedUntilEmpty() {
    bool ran = false;
    for (;;) {
      std::deque<std::function<void()>> tasks;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks.swap(posted_);
      }
      if (tasks.empty()) return ran;
      ran = true;
      for (auto& task : tasks) asTurn(task);
    }
  }

  // One pass: the tasks posted so far, then the timers and delayed calls due now that were scheduled before
  // the pass began (a zero delay scheduled during the pass waits for the next one). Answers whether anything
  // ran.
  bool runPass() {
    bool ran = runPostedUntilEmpty();
    uint64_t seqLimit;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seqLimit = nextSeq_;
    }
    const double time = now();
    while (auto due = takeDue(time, seqLimit)) {
      fire(*due);
      ran = true;
    }
    return ran;
  }

  // Whether the loop has work now; otherwise the wait in milliseconds until the earliest deadline (-1: none).
  bool ready(int* timeoutMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (timeoutMs) *timeoutMs = -1;
    if (!posted_.empty()) return true;
    if (queue_.empty()) return false;
    const double wait = queue_.begin()->first.first - now();
    if (wait <= 0) return true;
    // Virtual time only moves through advanceBy, so there is nothing to wait for.
    if (timeoutMs && !virtual_.load()) *timeoutMs = static_cast<int>(std::min(std::ceil(wait * 1000), 3.6e6));
    return false;
  }

  static gboolean prepare(GSource* source, gint* timeout) {
    return reinterpret_cast<LoopSource*>(source)->impl->ready(timeout);
  }
  static gboolean check(GSource* source) {
    return reinterpret_cast<LoopSource*>(source)->impl->ready(nullptr);
  }
  static gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
    reinterpret_cast<LoopSource*>(source)->impl->runPass();
    return G_SOURCE_CONTINUE;
  }

  static gboolean onFdReady(GIOCondition condition, Watch* watch) {
    if (condition & G_IO_NVAL) {
      log("RunLoop: fd watch %llu removed: its fd was closed", static_cast<unsigned long long>(watch->id));
      std::lock_guard<std::mutex> lock(watch->impl->mutex_);
      auto it = watch->impl->watches_.find(watch->id);
      if (it != watch->impl->watches_.end()) {
        g_source_unref(it->second);  // the context still holds the source; returning REMOVE releases it
        watch->impl->watches_.erase(it);
      }
      return G_SOURCE_REMOVE;
    }
    unsigned ready = 0;
    const bool failed = condition & (G_IO_HUP | G_IO_ERR);
    if (hasEvent(watch->events, FdEvents::Readable) && (failed || (condition & (G_IO_IN | G_IO_PRI))))
      ready |= static_cast<unsigned>(FdEvents::Readable);
    if (hasEvent(watch->events, FdEvents::Writable) && (failed || (condition & G_IO_OUT)))
      ready |= static_cast<unsigned>(FdEvents::Writable);
    if (ready) asTurn([&] { watch->callback(static_cast<FdEvents>(ready)); });
    return G_SOURCE_CONTINUE;
  }

  static inline GSourceFuncs sourceFuncs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

  // An fd watch's source: GLib looks at its fd (no prepare or check of its own).
  struct FdSource {
    GSource base;
    Watch* watch;  // owned
    int fd;
    gpointer tag;
    GIOCondition conditions;
    bool running;    // its callback is running
    bool suspended;  // its fd is out of the poll set until the callback returns
  };

  static gboolean dispatchFd(GSource* source, GSourceFunc, gpointer) {
    auto* watched = reinterpret_cast<FdSource*>(source);
    if (watched->running) {
      // A loop run inside this watch's callback while its fd is ready: the callback is not called inside
      // itself, and the fd leaves the poll set until it returns, so that the inner loop does not spin.
      g_source_remove_unix_fd(source, watched->tag);
      watched->suspended = true;
      return G_SOURCE_CONTINUE;
    }
    watched->running = true;
    const gboolean keep = onFdReady(g_source_query_unix_fd(source, watched->tag), watched->watch);
    watched->running = false;
    if (watched->suspended && !g_source_is_destroyed(source))
      watched->tag = g_source_add_unix_fd(source, watched->fd, watched->conditions);
    watched->suspended = false;
    return keep;
  }

  static void finalizeFd(GSource* source) { delete reinterpret_cast<FdSource*>(source)->watch; }

  static inline GSourceFuncs fdSourceFuncs = {nullptr, nullptr, dispatchFd, finalizeFd, nullptr, nullptr};

  GMainContext* context_;
  GSource* source_ = nullptr;
  MonotonicClock monotonic_;
  VirtualClock virtualClock_;
  std::atomic<bool> virtual_{false};
  std::atomic<bool> quit_{false};

  mutable std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
  std::map<Key, TaskId> queue_;
  std::unordered_map<TaskId, Scheduled> scheduled_;
  std::unordered_map<TaskId, GSource*> watches_;
  TaskId nextId_ = 1;
  uint64_t nextSeq_ = 1;
};

RunLoop& RunLoop::main() {
  // Never destroyed: workers may still post while the process exits.
  static RunLoop* const loop = new RunLoop();
  return *loop;
}

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {}
RunLoop::~RunLoop() = default;

bool RunLoop::isMainThread() const {
  return impl_->isMainThread();
}
void RunLoop::post(std::function<void()> task) {
  impl_->post(std::move(task));
}
void RunLoop::postAndWait(std::function<void()> task) {
  impl_->postAndWait(std::move(task));
}

TaskId RunLoop::performAfterDelay(double seconds, std::function<void()> task, const void* owner) {
  return impl_->schedule(sanitizedDelay(seconds), false, false, std::move(task), owner);
}
void RunLoop::cancelDelayedCall(TaskId id) {
  impl_->cancel(id, false);
}
void RunLoop::cancelDelayedCalls(const void* owner) {
  impl_->cancelOwner(owner);
}

TaskId RunLoop::scheduleTimer(double interval, bool repeats, std::function<void()> tick) {
  double delay = sanitizedDelay(interval);
  if (repeats) delay = std::max(delay, kMinimumRepeatInterval);
  return impl_->schedule(delay, repeats, true, std::move(tick), nullptr);
}
void RunLoop::invalidateTimer(TaskId id) {
  impl_->cancel(id, true);
}

TaskId RunLoop::watchFd(int fd, FdEvents events, std::function<void(FdEvents ready)> callback) {
  return impl_->watchFd(fd, events, std::move(callback));
}
void RunLoop::removeWatch(TaskId id) {
  impl_->removeWatch(id);
}

double RunLoop::now() const {
  return impl_->now();
}
void RunLoop::useVirtualClock() {
  impl_->useClock(true);
}
void RunLoop::useMonotonicClock() {
  impl_->useClock(false);
}
bool RunLoop::usesVirtualClock() const {
  return impl_->usesVirtualClock();
}
void RunLoop::advanceBy(double seconds) {
  impl_->advanceBy(seconds);
}

void RunLoop::runPending() {
  impl_->runPending();
}
bool RunLoop::runUntil(std::function<bool()> done, double timeoutSeconds) {
  return nested([&] { return impl_->runUntil(done, timeoutSeconds); });
}
void RunLoop::run() {
  impl_->run();
}
void RunLoop::quit() {
  impl_->quit();
}

double longestMainLoopTurnSeconds() {
  return turnProbe.longest.load();
}
double longestMainLoopTurnCpuSeconds() {
  return turnProbe.longestCpu.load();
}
void resetLongestMainLoopTurn() {
  turnProbe.longest.store(0);
  turnProbe.longestCpu.store(0);
}
void runAsMainLoopTurn(const std::function<void()>& work) {
  asTurn(work);
}

}  // namespace core
