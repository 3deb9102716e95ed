// Where the run loop takes its time from: the real monotonic clock, or a virtual clock that tests move by
// hand.
#pragma once

#include <atomic>

namespace core {

// Seconds on a monotonic time line; only differences between readings mean anything.
class Clock {
 public:
  virtual ~Clock();
  virtual double now() const = 0;
};

// GLib's monotonic time, so that deadlines line up with the main context's own waits.
class MonotonicClock : public Clock {
 public:
  double now() const override;
};

// Stands still until set; readable from any thread.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double start = 0) : now_(start) {}
  double now() const override { return now_.load(); }
  void set(double t) { now_.store(t); }

 private:
  std::atomic<double> now_;
};

}  // namespace core
