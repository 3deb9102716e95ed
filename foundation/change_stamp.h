// When an object's saved state last changed, as a number from one process-wide clock: every change takes
// the next number, so a later change, even of an object made later at the same address, always has a
// larger stamp. Whoever keeps the work on disk compares stamps instead of the objects, in microseconds.
#pragma once

#include <atomic>
#include <cstdint>

namespace quilt {

class ChangeStamp {
 public:
  ChangeStamp() : value_(next()) {}
  // A copy holds the same values, so it keeps the stamp.
  ChangeStamp(const ChangeStamp&) = default;
  ChangeStamp& operator=(const ChangeStamp&) = default;

  void touch() { value_ = next(); }
  uint64_t value() const { return value_; }

  // Folds a value into a running stamp of several objects (their stamps and which objects they are).
  static uint64_t mix(uint64_t stamp, uint64_t value) {
    uint64_t x = stamp ^ (value + 0x9E3779B97F4A7C15ull + (stamp << 6) + (stamp >> 2));
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 29);
  }

 private:
  // Objects are made on workers too (the copies a rendering takes).
  static uint64_t next() {
    static std::atomic<uint64_t> clock{0};
    return clock.fetch_add(1, std::memory_order_relaxed) + 1;
  }

  uint64_t value_;
};

}  // namespace quilt
