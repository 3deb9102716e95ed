// A value that only one thread at a time may touch, with waits for a state of the value.
//
//   Guarded<std::deque<Entry>> queue;
//   queue.lock()->push_back(entry);                                     // serialised access
//   auto q = queue.waitUntil([](auto& q) { return !q.empty(); });      // wait for a state
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace core {

template <typename T>
class Guarded {
 public:
  // Access while the lock is held; releasing it wakes the threads waiting for a state of the value.
  class Locked {
   public:
    T* operator->() const { return value_; }
    T& operator*() const { return *value_; }
    ~Locked() {
      // Notified before unlocking: a waiter that wakes may destroy the Guarded at once.
      if (lock_.owns_lock()) changed_->notify_all();
    }
    Locked(Locked&&) noexcept = default;

   private:
    friend class Guarded;
    Locked(std::unique_lock<std::mutex> lock, T* value, std::condition_variable* changed)
        : lock_(std::move(lock)), value_(value), changed_(changed) {}
    std::unique_lock<std::mutex> lock_;
    T* value_;
    std::condition_variable* changed_;
  };

  template <typename... Args>
  explicit Guarded(Args&&... args) : value_(std::forward<Args>(args)...) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  Locked lock() { return Locked(std::unique_lock<std::mutex>(mutex_), &value_, &changed_); }

  // Blocks until ready(value) holds, then answers the value locked.
  template <typename Predicate>
  Locked waitUntil(Predicate ready) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return ready(value_); });
    return Locked(std::move(lock), &value_, &changed_);
  }

  // The same with a time limit; nothing when the value did not reach the state in time.
  template <typename Predicate>
  std::optional<Locked> waitUntil(Predicate ready, double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Bounded so that the deadline the wait computes cannot overflow.
    const auto limit = std::chrono::duration<double>(timeoutSeconds > 0 ? std::min(timeoutSeconds, 1e6) : 0);
    if (!changed_.wait_for(lock, limit, [&] { return ready(value_); })) return std::nullopt;
    return Locked(std::move(lock), &value_, &changed_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  T value_;
};

}  // namespace core
