#include "platform/core/condition_lock.h"

namespace core {

void ConditionLock::lock() {
  std::unique_lock<std::mutex> guard(mutex_);
  changed_.wait(guard, [this] { return !locked_; });
  locked_ = true;
}

bool ConditionLock::tryLock() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (locked_) return false;
  locked_ = true;
  return true;
}

// Waiters are notified while the mutex is held: one that wakes may destroy the lock as soon as it can run.
void ConditionLock::unlock() {
  std::lock_guard<std::mutex> guard(mutex_);
  locked_ = false;
  changed_.notify_all();
}

void ConditionLock::lockWhenCondition(int condition) {
  std::unique_lock<std::mutex> guard(mutex_);
  changed_.wait(guard, [&] { return !locked_ && condition_ == condition; });
  locked_ = true;
}

void ConditionLock::unlockWithCondition(int condition) {
  std::lock_guard<std::mutex> guard(mutex_);
  condition_ = condition;
  locked_ = false;
  changed_.notify_all();
}

int ConditionLock::condition() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return condition_;
}

}  // namespace core
