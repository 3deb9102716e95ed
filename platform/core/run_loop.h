// The main thread's run loop on GLib's default main context: posted tasks, delayed calls, timers and fd
// watches.
//
// Work reaches the main thread in three ways: post() (FIFO, from any thread), delayed calls and timers (fired
// in deadline order, ties in the order they were scheduled) and fd watches. Timers and delayed calls live in
// the loop's own queue; with the real clock one GLib wait is armed for the earliest deadline. Tests switch to
// a virtual clock on which time stands still until advanceBy() moves it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/clock.h"

namespace core {

// 0 is never a valid id: the functions that answer an id answer 0 when nothing was scheduled.
using TaskId = uint64_t;

enum class FdEvents : unsigned { Readable = 1, Writable = 2 };
constexpr FdEvents operator|(FdEvents a, FdEvents b) {
  return static_cast<FdEvents>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasEvent(FdEvents set, FdEvents event) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(event)) != 0;
}

class RunLoop {
 public:
  // The process's main thread loop, on GLib's default context. Created on first use and never destroyed, so
  // workers may post to it at any time.
  static RunLoop& main();

  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  bool isMainThread() const;

  // From any thread; tasks run on the main thread in the order they were posted.
  void post(std::function<void()> task);
  // From a worker: posts the task and blocks until the main thread has run it. On the main thread: runs it
  // now.
  void postAndWait(std::function<void()> task);

  // Runs the task once after the delay (negative delays count as 0). The owner, when given, lets
  // cancelDelayedCalls() drop every pending call of one object at once.
  TaskId performAfterDelay(double seconds, std::function<void()> task, const void* owner = nullptr);
  void cancelDelayedCall(TaskId id);
  void cancelDelayedCalls(const void* owner);  // a null owner cancels nothing

  // First tick after one interval. A repeating timer keeps its cadence and skips ticks it fell behind on.
  TaskId scheduleTimer(double interval, bool repeats, std::function<void()> tick);
  void invalidateTimer(TaskId id);

  // Calls back on the main thread while the fd is ready for the events asked for; hang-ups and errors count
  // as ready so that the next read or write reports them. A watch on an fd that is closed under it is
  // removed. Answers 0 for a negative fd or no events.
  TaskId watchFd(int fd, FdEvents events, std::function<void(FdEvents ready)> callback);
  void removeWatch(TaskId id);

  double now() const;  // seconds, from the loop's clock

  // Tests: time starts at 0 and stands still until advanceBy(). Pending deadlines keep their remaining delay.
  void useVirtualClock();
  // Back to real time (pending deadlines keep their remaining delay); for tests that need real waits.
  void useMonotonicClock();
  bool usesVirtualClock() const;
  // Virtual clock only: fires every timer and delayed call due within the interval in deadline order, the
  // clock set to each deadline as it fires, running posted tasks between them; ends with the clock at now +
  // seconds.
  void advanceBy(double seconds);

  // Main thread: runs posted tasks and due timers until none is left, and whatever other sources of the
  // context are ready, without waiting.
  void runPending();
  // Main thread: runs the loop until done() answers true or the timeout (real seconds, whatever the clock)
  // has passed; answers done(). done() is asked after each piece of work the loop runs, so a worker that
  // makes it true should do so through post().
  bool runUntil(std::function<bool()> done, double timeoutSeconds);
  // Main thread: runs until quit(). quit() may be called from any thread.
  void run();
  void quit();

 private:
  class Impl;
  RunLoop();
  ~RunLoop();
  std::unique_ptr<Impl> impl_;
};

}  // namespace core
